/*
 * Checks that an index built from text and number pairs answers with the number of a text's first
 * listing, and with -1 for a text that was not listed. Hand-written cases settle the edges, such
 * as empty texts, letter case and repeats. A random run then compares the index with a std::map
 * filled from the same pairs.
 */
#include "xref/link_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using Listed = std::vector<std::pair<std::string_view, std::uint32_t>>;

TEST(ListingIndexTest, FindsTheFirstListingOfTheExactText) {
  struct Case {
    const char* name;
    Listed listed;
    std::string text;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"empty", {}, "\"S1\"", -1},
      {"listed", {{"\"S1\"", 4}}, "\"S1\"", 4},
      {"first listing wins", {{"\"P\"", 1}, {"\"Q\"", 2}, {"\"P\"", 3}}, "\"P\"", 1},
      {"case counts", {{"\"S1\"", 0}}, "\"s1\"", -1},
      {"part of a text", {{"\"S1\"", 0}}, "S1", -1},
      {"comma is a character", {{"\"A,0\"", 0}, {"\"0\"", 1}}, "\"A,0\"", 0},
      {"no piece of a comma text", {{"\"A,0\"", 0}}, "\"A\"", -1},
      {"long, same first bytes",
       {{"\"LONGNAME-1\"", 0}, {"\"LONGNAME-2\"", 1}},
       "\"LONGNAME-2\"",
       1},
      {"long, not listed", {{"\"LONGNAME-1\"", 0}}, "\"LONGNAME-3\"", -1},
      {"empty text", {{"", 5}}, "", 5},
      {"a lead byte at the end", {{"\"\x83", 0}}, "\"\x83", 0},
  };
  // Each case gets an index of its own, so no listing carries over into the next one.
  for (const Case& c : cases) EXPECT_EQ(ListingIndex(c.listed).Find(c.text), c.expected) << c.name;
}

// Texts of few distinct pieces, so that many are listed twice; some long
// enough to differ only after their first eight bytes.
std::string RandomText(std::mt19937& random) {
  // The empty piece and a count of zero both let empty texts occur. The same few pieces serve
  // listings and questions, so that lookups hit as well as miss.
  static const char* const kPieces[] = {"\"S1\"",   "\"s1\"", ",",        " ",
                                        "\x83\x41", "a",      "LONGER--", ""};
  std::uniform_int_distribution<int> count(0, 4);
  std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(kPieces)) - 1);
  std::string text;
  for (int n = count(random); n > 0; --n) text += kPieces[piece(random)];
  return text;
}

TEST(ListingIndexTest, AnswersAsAMapOfFirstListingsOnRandomTexts) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> texts(std::uniform_int_distribution<int>(0, 40)(random));
    for (std::string& text : texts) text = RandomText(random);
    Listed listed;
    std::map<std::string, std::uint32_t> first;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The pairs hold views into texts, so texts must stay unchanged until the index is built.
      listed.emplace_back(texts[i], static_cast<std::uint32_t>(i));
      // emplace leaves a key that is already there alone, so a repeated text keeps its lowest
      // position.
      first.emplace(texts[i], static_cast<std::uint32_t>(i));
    }
    const ListingIndex index(listed);
    texts.clear();  // the index keeps its own bytes
    for (int question = 0; question < 20; ++question) {
      const std::string text = RandomText(random);
      auto it = first.find(text);
      ASSERT_EQ(index.Find(text), it == first.end() ? -1 : std::int64_t{it->second})
          << "round " << round << " text '" << text << "'";
    }
  }
}

}  // namespace
