// The fast joining, and the whole pre-pass built on it, against the plainest
// transcription of the rules: every entry compared with every later one,
// every lookup a walk through the table.
#include "xref/join.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/disk_fake.h"
#include "platform/host_fake.h"
#include "platform/text_reader.h"
#include "xref/cross_reference.h"
#include "xref/tokenize.h"
#include "xref/xref_test_support.h"

namespace {

// Few distinct codes and sub-nets, so that they are shared often: codes and
// sub-nets differing in case, holding a comma or blanks, double-byte ones
// whose second byte looks like a letter.
const char* const kCodes[] = {"\"X1\"",  "\"x1\"",  "\"X2\"",       "\"X3\"",       "\"x3\"",
                              "\"X,1\"", "\"x,1\"", "\"\x83\x41\"", "\"\x83\x61\"", "\"Y\""};
const char* const kSubnets[] = {"\"S1\"",  "\"s1\"", "\"S2\"",   "\"S3\"",
                                "\"S,1\"", "\"S4\"", "\" S5 \"", "\"\x83\x41\""};

std::string Pick(std::mt19937& random, const char* const* texts, std::size_t count) {
  return texts[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
}

struct Row {
  std::string code;
  std::string subnet;
};

// Rows of one of three shapes: drawn from the pools; a chain of codes each
// tying one sub-net to the next, in shuffled order; or codes of one sub-net.
std::vector<Row> RandomRows(std::mt19937& random) {
  std::vector<Row> rows;
  int shape = std::uniform_int_distribution<int>(0, 3)(random);
  int count = std::uniform_int_distribution<int>(0, 20)(random);
  for (int n = 0; n < count; ++n) {
    if (shape <= 1) {
      rows.push_back(
          {Pick(random, kCodes, std::size(kCodes)), Pick(random, kSubnets, std::size(kSubnets))});
    } else if (shape == 2) {
      std::string code = "\"C" + std::to_string(n / 2) + "\"";
      rows.push_back({code, "\"N" + std::to_string(n / 2 + n % 2) + "\""});
    } else {
      rows.push_back({"\"C" + std::to_string(n) + "\"", n % 3 ? "\"GND\"" : "\"gnd\""});
    }
  }
  if (shape >= 2) std::shuffle(rows.begin(), rows.end(), random);
  return rows;
}

TEST(JoinLinkEntriesTest, JoinsAsThePlainJoiningOnRandomTables) {
  std::mt19937 random(11);
  for (int round = 0; round < 5000; ++round) {
    PlainLinks links;
    for (const Row& row : RandomRows(random)) PlainCollectRow(links, row.code, row.subnet);
    PlainLinks fast = links;
    PlainJoin(links.table, links.code_map);
    JoinLinkEntries(fast.table, fast.code_map);
    ASSERT_EQ(fast.table, links.table) << "round " << round;
    ASSERT_EQ(fast.code_map, links.code_map) << "round " << round;
  }
}

std::string RandomPinList(std::mt19937& random, std::size_t columns, std::size_t code_index,
                          std::size_t subnet_index) {
  static const char* const kOthers[] = {"FROM-TO LIST",          "",     "\"only\"",
                                        "\"a\" , \"b\" , \"c\"", "junk", "\"unclosed"};
  static const char* const kGaps[] = {"\t", "\t", "\t", " ", "x", "\t\t", ""};
  static const char* const kEnds[] = {"\r\n", "\r\n", "\n", "\r", ""};
  std::string text;
  int lines = std::uniform_int_distribution<int>(0, 20)(random);
  for (int n = 0; n < lines; ++n) {
    int kind = std::uniform_int_distribution<int>(0, 9)(random);
    if (kind == 0) {
      text += Pick(random, kOthers, std::size(kOthers));
    } else if (kind == 1) {
      text += std::string(2100, 'L') + "\"" + std::string(10, 'x') + "\"";  // read in pieces
    } else {
      bool plain = kind <= 5;
      for (std::size_t c = 0; c < columns; ++c) {
        if (c) text += Pick(random, kGaps, std::size(kGaps));
        if (c == code_index) {
          text += plain ? "\"\"" : Pick(random, kCodes, std::size(kCodes));
        } else if (c == subnet_index) {
          text += Pick(random, kSubnets, std::size(kSubnets));
        } else {
          text += "\"v" + std::to_string(c) + "\"";
        }
      }
    }
    text += Pick(random, kEnds, std::size(kEnds));
  }
  return text;
}

TEST(JoinCrossReferencesTest, RewritesAsThePlainPrePassOnRandomPinLists) {
  struct Layout {
    std::vector<std::string> columns;
    std::size_t code_index;
    std::size_t subnet_index;
  };
  const Layout layouts[] = {
      {{"NX_REF_CODE", "SUBNET", "IDENT"}, 0, 1},
      {{"IDENT", "SUBNET", "PAGE", "nx_ref_code"}, 3, 1},
  };
  std::mt19937 random(5);
  for (int round = 0; round < 500; ++round) {
    const Layout& layout = layouts[round % std::size(layouts)];
    FakeDisk disk;
    FakeHost host;
    ::Run run(disk, host);
    run.profile.emplace();
    run.profile->input_columns.names = layout.columns;
    run.profile->input_columns.titles = layout.columns;
    disk.files["/w/pins"] =
        RandomPinList(random, layout.columns.size(), layout.code_index, layout.subnet_index);

    std::vector<std::string> lines;
    std::unique_ptr<TextReader> reader = OpenTextReader(disk, "/w/pins");
    for (std::string line; reader->ReadLine(line);) lines.push_back(line);
    std::string expected = PlainPrePass(lines, layout.code_index, layout.subnet_index);

    ASSERT_TRUE(JoinCrossReferences(run, "/w/pins", "/w/pins.cnv")) << round;
    ASSERT_EQ(disk.files["/w/pins.cnv"], expected) << "round " << round << " input:\n"
                                                   << disk.files["/w/pins"];
  }
}

}  // namespace
