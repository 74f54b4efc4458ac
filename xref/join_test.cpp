// The fast joining, and the whole pre-pass built on it, against the plainest
// transcription of the rules: every entry compared with every later one,
// every lookup a walk through the table.
#include "xref/join.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pins/pre_pass_test_support.h"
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

// Every listed sub-net and every code named as the plain merging of entries names them.
TEST(JoinedNetsTest, NamesAsThePlainJoiningOnRandomTables) {
  std::mt19937 random(11);
  for (int round = 0; round < 5000; ++round) {
    PlainLinks links;
    for (const Row& row : RandomRows(random)) PlainCollectRow(links, row.code, row.subnet);
    const PlainNets plain = PlainJoinNets(links.table, links.opening);
    const JoinedNets nets(links.table, links.opening);
    for (const char* subnet : kSubnets) {
      std::ptrdiff_t entry = FindListingEntry(links.table, subnet);
      std::string expected = entry < 0 ? "" : plain.name_of_entry[entry];
      ASSERT_EQ(nets.NameOfListed(subnet), expected) << "round " << round << " " << subnet;
    }
    CodeMap named = links.code_map;
    NameJoinedCodes(nets, named);
    for (const auto& [code, first_subnet] : links.code_map) {
      // The entry the code's first row went into.
      std::ptrdiff_t entry = -1;
      for (std::size_t k = 0; k < links.table.size() && entry < 0; ++k) {
        if (EqualsIgnoringCase(CodePart(links.table[k]), code) ||
            links.table[k].rfind(code + "," + first_subnet + ",", 0) == 0) {
          entry = static_cast<std::ptrdiff_t>(k);
        }
      }
      ASSERT_GE(entry, 0) << code;
      ASSERT_EQ(named[code], plain.name_of_entry[entry]) << "round " << round << " " << code;
    }
  }
}

// The nets a chain of codes makes do not depend on the order of its rows.
TEST(JoinedNetsTest, ChainInEveryOrderIsOneNet) {
  std::vector<Row> rows = {{"\"Y\"", "\"S1\""}, {"\"Z\"", "\"S2\""}, {"\"Y\"", "\"S3\""},
                           {"\"Z\"", "\"S3\""}, {"\"W\"", "\"S2\""}, {"\"W\"", "\"S4\""}};
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.code + a.subnet < b.code + b.subnet; });
  do {
    PlainLinks links;
    for (const Row& row : rows) PlainCollectRow(links, row.code, row.subnet);
    const JoinedNets nets(links.table, links.opening);
    CodeMap named = links.code_map;
    NameJoinedCodes(nets, named);
    const std::string name(nets.NameOfListed("\"S1\""));
    EXPECT_EQ(name, links.opening.front());
    for (const char* subnet : {"\"S2\"", "\"S3\"", "\"S4\""}) {
      EXPECT_EQ(nets.NameOfListed(subnet), name);
    }
    for (const auto& [code, subnet] : named) EXPECT_EQ(subnet, name) << code;
  } while (std::next_permutation(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.code + a.subnet < b.code + b.subnet;
  }));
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
      text += std::string(2100, 'L') + "\"" + std::string(10, 'x') + "\"";  // a long line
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

// The joined nets against the plain transcription, and against the
// step-by-step joining: wherever that one keeps every joined net whole, the
// result is the same bytes.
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
  int whole_lists = 0;
  int cut_lists = 0;
  for (int round = 0; round < 5000; ++round) {
    const Layout& layout = layouts[round % std::size(layouts)];
    FakeDisk disk;
    SettingsProfile profile;
    profile.input_columns.names = layout.columns;
    profile.input_columns.titles = layout.columns;
    disk.files["/w/pins"] =
        RandomPinList(random, layout.columns.size(), layout.code_index, layout.subnet_index);

    std::vector<std::string> lines;
    std::unique_ptr<TextReader> reader = OpenTextReader(disk, "/w/pins");
    for (std::string line; reader->ReadLine(line);) lines.push_back(line);
    const std::string expected = PlainPrePass(lines, layout.code_index, layout.subnet_index);
    bool whole = false;
    const std::string stepped =
        PlainPrePass(lines, layout.code_index, layout.subnet_index, true, &whole);
    ++(whole ? whole_lists : cut_lists);

    ASSERT_EQ(JoinPinListFile(disk, profile, std::int64_t{4} << 20, "/w/pins", "/w/pins.cnv"),
              "joined")
        << round;
    ASSERT_EQ(disk.files["/w/pins.cnv"], expected) << "round " << round << " input:\n"
                                                   << disk.files["/w/pins"];
    if (whole) {
      ASSERT_EQ(expected, stepped) << "round " << round << " input:\n" << disk.files["/w/pins"];
    }
  }
  // Both kinds of list came up, so both halves of the property were tried.
  EXPECT_GT(whole_lists, 500);
  EXPECT_GT(cut_lists, 500);
}

}  // namespace
