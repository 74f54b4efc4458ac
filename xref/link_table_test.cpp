#include "xref/link_table.h"

#include <gtest/gtest.h>

#include <random>

#include "xref/xref_test_support.h"

namespace {

TEST(AddLinkTest, ExtendsFirstEntryOfTheCodeIgnoringCase) {
  struct Case {
    const char* name;
    LinkTable table;
    std::string code;
    std::string subnet;
    LinkTable expected;
  };
  const Case cases[] = {
      {"empty code", {"\"X\",\"S\","}, "", "\"T\"", {"\"X\",\"S\","}},
      {"empty sub-net", {"\"X\",\"S\","}, "\"X\"", "", {"\"X\",\"S\","}},
      {"new code", {"\"X\",\"S\","}, "\"Y\"", "\"T\"", {"\"X\",\"S\",", "\"Y\",\"T\","}},
      {"other case", {"\"X1\",\"S\","}, "\"x1\"", "\"T\"", {"\"X1\",\"S\",\"T\","}},
      {"repeat", {"\"X\",\"S\","}, "\"X\"", "\"S\"", {"\"X\",\"S\",\"S\","}},
      {"first wins",
       {"\"A\",\"S\",", "\"a\",\"T\","},
       "\"a\"",
       "\"U\"",
       {"\"A\",\"S\",\"U\",", "\"a\",\"T\","}},
      // A code holding a comma never equals a code part, which ends before it.
      {"comma in code",
       {"\"a,b\",\"S\","},
       "\"a,b\"",
       "\"T\"",
       {"\"a,b\",\"S\",", "\"a,b\",\"T\","}},
  };
  for (const Case& c : cases) {
    LinkTable table = c.table;
    AddLink(table, c.code, c.subnet);
    EXPECT_EQ(table, c.expected) << c.name;
  }
}

TEST(FindPrimarySubnetTest, FirstEntryListingTheSubnetAfterItsPrimary) {
  const LinkTable collected = {"\"X\",\"S1\",\"S2\",\"S3\","};
  const LinkTable joined = {"\"X\",\"S1\",\"S2\",\"S3\""};
  struct Case {
    const char* name;
    const LinkTable& table;
    std::string subnet;
    std::string expected;
  };
  const LinkTable empty;
  const LinkTable single = {"\"X\",\"S1\","};
  const LinkTable two = {"\"X\",\"P\",\"S\",", "\"Y\",\"Q\",\"S\","};
  const LinkTable twice = {"\"X\",\"S1\",\"S2\",\"S1\","};
  const LinkTable no_commas = {"\"X\"", "\"Y\",\"S\"", "\"Z\",\"P\",\"S\""};
  const LinkTable raw_items = {"\"X\", \"P\" ,\"S\""};
  const Case cases[] = {
      {"empty table", empty, "\"S1\"", ""},
      {"primary only", single, "\"S1\"", ""},
      {"second", collected, "\"S2\"", "\"S1\""},
      {"third", collected, "\"S3\"", "\"S1\""},
      {"primary", collected, "\"S1\"", ""},
      {"second, no final comma", joined, "\"S2\"", "\"S1\""},
      {"last, no final comma", joined, "\"S3\"", "\"S1\""},
      {"case counts", collected, "\"s2\"", ""},
      {"part of an item", collected, "S2", ""},
      {"first entry wins", two, "\"S\"", "\"P\""},
      {"primary listed twice", twice, "\"S1\"", "\"S1\""},
      {"too few commas", no_commas, "\"S\"", "\"P\""},
      {"primary kept raw", raw_items, "\"S\"", " \"P\" "},
      {"sub-net with comma", collected, "\"S2\",\"S3\"", "\"S1\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindPrimarySubnet(c.table, c.subnet), c.expected) << c.name;
  }
}

// Texts made of few distinct pieces, so that entries share items often, in
// both forms, with commas, blanks and double-byte characters in odd places.
std::string RandomText(std::mt19937& random, int max_pieces) {
  static const char* const kPieces[] = {"\"S1\"", "\"S2\"",   "\"s1\"", ",",    ",", " ",
                                        "\"",     "\x83\x41", "\x83,",  "\x83", "a", ""};
  std::uniform_int_distribution<int> count(0, max_pieces);
  std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(kPieces)) - 1);
  std::string text;
  for (int n = count(random); n > 0; --n) text += kPieces[piece(random)];
  return text;
}

TEST(FindListingEntryTest, FirstEntryListingTheSubnetAfterItsCode) {
  struct Case {
    const char* name;
    LinkTable table;
    std::string subnet;
    std::ptrdiff_t expected;
  };
  const Case cases[] = {
      {"empty table", {}, "\"S1\"", -1},
      {"primary", {"\"X\",\"S1\","}, "\"S1\"", 0},
      {"later item, no final comma", {"\"X\",\"S1\",\"S2\""}, "\"S2\"", 0},
      {"code is not listed", {"\"X\",\"S1\","}, "\"X\"", -1},
      {"case counts", {"\"X\",\"S1\","}, "\"s1\"", -1},
      {"first entry wins", {"\"X\",\"P\",", "\"Y\",\"Q\",\"P\","}, "\"P\"", 0},
      {"later entry", {"\"X\",\"P\",", "\"Y\",\"Q\",\"R\","}, "\"R\"", 1},
      {"entry without comma", {"\"X\"", "\"Y\",\"S\","}, "\"S\"", 1},
      {"sub-net with comma", {"\"X\",\"S,1\","}, "\"S,1\"", 0},
      {"no match inside a double-byte character", {"\"X\",\x83,\"S\","}, "\"S\"", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindListingEntry(c.table, c.subnet), c.expected) << c.name;
    EXPECT_EQ(ListingIndex(c.table).Find(c.subnet), c.expected) << c.name;
  }
}

TEST(ListingIndexTest, AnswersAsThePlainSearchOnRandomTables) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> entries(0, 6);
  for (int round = 0; round < 3000; ++round) {
    LinkTable table(entries(random));
    for (LinkEntry& entry : table) entry = RandomText(random, 8);
    ListingIndex index(table);
    for (int question = 0; question < 10; ++question) {
      std::string subnet = RandomText(random, 3);
      ASSERT_EQ(index.Find(subnet), FindListingEntry(table, subnet))
          << "round " << round << " sub-net '" << subnet << "'";
    }
  }
}

}  // namespace
