/*
 * Checks that the table keeps the number a text was first entered with, and answers -1 for a text
 * never entered. Fixed cases cover exact matching and edge texts. A random run mixes inserts with
 * lookups and holds the table against a std::map after each insert, so that errors made while
 * growing show up at once.
 */
#include "xref/text_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using Entered = std::vector<std::pair<std::string, std::uint32_t>>;

TEST(TextTableTest, FindsTheNumberOfTheExactTextAsFirstEntered) {
  struct Case {
    const char* name;
    Entered entered;
    std::string text;
    std::int64_t expected;
  };
  // The two long names share their first ten bytes and their length, so only a comparison to the
  // end tells them apart.
  const Case cases[] = {
      {"empty", {}, "\"S1\"", -1},
      {"entered", {{"\"S1\"", 4}}, "\"S1\"", 4},
      {"first entry wins", {{"\"P\"", 1}, {"\"Q\"", 2}, {"\"P\"", 3}}, "\"P\"", 1},
      {"case counts", {{"\"S1\"", 0}}, "\"s1\"", -1},
      {"part of a text", {{"\"S1\"", 0}}, "S1", -1},
      {"comma is a character", {{"\"A,0\"", 0}, {"\"0\"", 1}}, "\"A,0\"", 0},
      {"no piece of a comma text", {{"\"A,0\"", 0}}, "\"A\"", -1},
      {"long, same first bytes",
       {{"\"LONGNAME-1\"", 0}, {"\"LONGNAME-2\"", 1}},
       "\"LONGNAME-2\"",
       1},
      {"long, not entered", {{"\"LONGNAME-1\"", 0}}, "\"LONGNAME-3\"", -1},
      {"short, same length", {{"ab", 0}, {"ba", 1}}, "ba", 1},
      {"empty text", {{"", 5}}, "", 5},
      {"a lead byte at the end", {{"\"\x83", 0}}, "\"\x83", 0},
  };
  // A new table per case also lets the first one ask a table that has never grown.
  for (const Case& c : cases) {
    TextTable table;
    for (const auto& [text, value] : c.entered) table.Insert(text, value);
    EXPECT_EQ(table.Find(c.text), c.expected) << c.name;
  }
}

// Texts of few distinct pieces, so that many are entered twice; some long
// enough to differ only after their first eight bytes.
std::string RandomText(std::mt19937& random) {
  static const char* const kPieces[] = {"\"S1\"",   "\"s1\"", ",",        " ",
                                        "\x83\x41", "a",      "LONGER--", ""};
  std::uniform_int_distribution<int> count(0, 4);
  std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(kPieces)) - 1);
  std::string text;
  for (int n = count(random); n > 0; --n) text += kPieces[piece(random)];
  return text;
}

// Across its growth, the table answers as a map of first entries.
TEST(TextTableTest, AnswersAsAMapOfFirstEntriesOnRandomTexts) {
  // The fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    TextTable table;
    std::map<std::string, std::uint32_t> first;
    // The slots start at 16 and double when the ninth distinct text comes, so rounds with many
    // texts pass through several growths.
    const int texts = std::uniform_int_distribution<int>(0, 400)(random);
    for (int i = 0; i < texts; ++i) {
      const std::string text = RandomText(random);
      const std::uint32_t number = table.Insert(text, static_cast<std::uint32_t>(i));
      // For a repeated text both sides must give the earlier number, not i.
      ASSERT_EQ(number, first.emplace(text, i).first->second) << "round " << round;
      // Repeats must not raise the count, which also decides when the table grows.
      ASSERT_EQ(table.size(), first.size()) << "round " << round;
      // A second random text, which may or may not have been entered, tests hits and misses at
      // this fill level.
      const std::string other = RandomText(random);
      auto it = first.find(other);
      ASSERT_EQ(table.Find(other), it == first.end() ? -1 : std::int64_t{it->second})
          << "round " << round << " text '" << other << "'";
    }
  }
}

}  // namespace
