// The fast joining, and the whole pre-pass built on it, against the plainest
// transcription of the rules: every entry compared with every later one,
// every lookup a walk through the table.
#include "xref/join.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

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
// whose second byte looks like a letter, and texts that are a piece of
// another between its commas.
const char* const kCodes[] = {"\"X1\"",       "\"x1\"",  "\"X2\"",   "\"X3\"",
                              "\"x3\"",       "\"X,1\"", "\"x,1\"",  "\"\x83\x41\"",
                              "\"\x83\x61\"", "\"Y\"",   "\"X,S1\"", "\"1\""};
const char* const kSubnets[] = {"\"S1\"",  "\"s1\"",   "\"S2\"",    "\"S3\"",       "\"S,1\"",
                                "\"S4\"",  "\" S5 \"", "\"S1,S2\"", "\"\x83\x41\"", "\"1\"",
                                "\"S1,\"", "\"\"",     "\"\""};

std::string Pick(std::mt19937& random, const char* const* texts, std::size_t count) {
  return texts[std::uniform_int_distribution<std::size_t>(0, count - 1)(random)];
}

struct Row {
  std::string code;
  std::string subnet;
};

CodedRows CodedOf(const std::vector<Row>& rows) {
  CodedRows coded;
  for (const Row& row : rows) coded.Add({.code = row.code, .subnet = row.subnet});
  return coded;
}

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

// The nets of every listed sub-net and every code, as the plain merging of
// entries names them.
void ExpectNamesAsThePlainJoining(const std::vector<Row>& rows, const std::string& label) {
  PlainLinks links;
  for (const Row& row : rows) PlainCollectRow(links, row.code, row.subnet);
  const PlainNets plain = PlainJoinNets(links.table);
  const JoinedNets nets(CodedOf(rows));
  for (const char* subnet : kSubnets) {
    std::ptrdiff_t entry = PlainListingEntry(links.table, subnet);
    std::string expected = entry < 0 ? "" : plain.name_of_entry[entry];
    ASSERT_EQ(nets.NameOfListed(subnet), expected) << label << " " << subnet;
  }
  for (const char* code : kCodes) {
    std::string expected;
    if (links.code_map.count(code)) expected = plain.name_of_entry[PlainEntryOf(links, code)];
    ASSERT_EQ(nets.NameOfCode(code), expected) << label << " " << code;
  }
  // Each row's net, as the join found it, is its code's.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ASSERT_EQ(nets.NameOfRow(k), plain.name_of_entry[PlainEntryOf(links, rows[k].code)])
        << label << " row " << k;
  }
}

TEST(JoinedNetsTest, NamesAsThePlainJoiningOnRandomRows) {
  std::mt19937 random(11);
  for (int round = 0; round < 5000; ++round) {
    ExpectNamesAsThePlainJoining(RandomRows(random), "round " + std::to_string(round));
  }
}

// A comma is a character like any other: nothing is split at it.
TEST(JoinedNetsTest, CommasInCodesAndSubnetsAreOrdinaryCharacters) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<std::pair<std::string, std::string>> subnets;  // sub-net -> its net's name
    std::vector<std::pair<std::string, std::string>> codes;    // code -> its net's name
  };
  const Case cases[] = {
      {"three nets, not one",
       {{"\"X0\"", "\"A,0\""},
        {"\"X1\"", "\"A,1\""},
        {"\"X2\"", "\"A,2\""},
        {"\"X0\"", "\"B,0\""},
        {"\"X1\"", "\"B,1\""},
        {"\"X2\"", "\"B,2\""}},
       {{"\"B,0\"", "\"A,0\""},
        {"\"B,1\"", "\"A,1\""},
        {"\"B,2\"", "\"A,2\""},
        {"\"A\"", ""},
        {"\"0\"", ""}},
       {{"\"X1\"", "\"A,1\""}}},
      {"codes sharing a piece are not joined",
       {{"\"A,3\"", "\"P\""}, {"\"A,3\"", "\"Q\""}, {"\"B,3\"", "\"R\""}, {"\"B,3\"", "\"S\""}},
       {{"\"Q\"", "\"P\""}, {"\"S\"", "\"R\""}},
       {{"\"A,3\"", "\"P\""}, {"\"B,3\"", "\"R\""}}},
      {"a code with a comma collects its later rows",
       {{"\"X40,3\"", "\"P\""}, {"\"x40,3\"", "\"Q\""}, {"\"X40,3\"", "\"R\""}},
       {{"\"Q\"", "\"P\""}, {"\"R\"", "\"P\""}},
       {{"\"X40,3\"", "\"P\""}, {"\"x40,3\"", "\"P\""}}},
      {"blanks around a comma are kept",
       {{"\"X\"", "\"A , B\""}, {"\"X\"", "\"C\""}},
       {{"\"C\"", "\"A , B\""}, {"\"A,B\"", ""}, {"\" B\"", ""}},
       {}},
  };
  for (const Case& c : cases) {
    const JoinedNets nets(CodedOf(c.rows));
    for (const auto& [subnet, name] : c.subnets) {
      EXPECT_EQ(nets.NameOfListed(subnet), name) << c.name << " " << subnet;
    }
    for (const auto& [code, name] : c.codes) {
      EXPECT_EQ(nets.NameOfCode(code), name) << c.name << " " << code;
    }
  }
}

// The nets a chain of codes makes do not depend on the order of its rows.
TEST(JoinedNetsTest, ChainInEveryOrderIsOneNet) {
  std::vector<Row> rows = {{"\"Y\"", "\"S1\""}, {"\"Z\"", "\"S2\""}, {"\"Y\"", "\"S3\""},
                           {"\"Z\"", "\"S3\""}, {"\"W\"", "\"S2\""}, {"\"W\"", "\"S4\""}};
  auto before = [](const Row& a, const Row& b) { return a.code + a.subnet < b.code + b.subnet; };
  std::sort(rows.begin(), rows.end(), before);
  do {
    const JoinedNets nets(CodedOf(rows));
    const std::string name = rows.front().subnet;
    for (const char* subnet : {"\"S1\"", "\"S2\"", "\"S3\"", "\"S4\""}) {
      EXPECT_EQ(nets.NameOfListed(subnet), name);
    }
    for (const char* code : {"\"W\"", "\"Y\"", "\"Z\""}) EXPECT_EQ(nets.NameOfCode(code), name);
  } while (std::next_permutation(rows.begin(), rows.end(), before));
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

    std::string joined;
    ASSERT_EQ(JoinPinListFile(disk, profile, "/w/pins", &joined), "joined") << round;
    ASSERT_EQ(joined, expected) << "round " << round << " input:\n" << disk.files["/w/pins"];
    if (whole) {
      ASSERT_EQ(expected, stepped) << "round " << round << " input:\n" << disk.files["/w/pins"];
    }
  }
  // Both kinds of list came up, so both halves of the property were tried.
  EXPECT_GT(whole_lists, 500);
  EXPECT_GT(cut_lists, 500);
}

}  // namespace
