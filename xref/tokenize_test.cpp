#include "xref/tokenize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/lead_byte.h"

namespace {

// Shift-JIS characters whose second byte looks like ASCII: "ソ" ends in a
// backslash, "ア" in 'A', "ャ" in 'a'; 0x83 before '"' or ',' makes a broken
// character that still swallows the byte after it.
constexpr std::string_view kSo = "\x83\x5c";
constexpr std::string_view kA = "\x83\x41";
constexpr std::string_view kSmallYa = "\x83\x61";

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

TEST(FindCharFromTest, FindsOnlySingleByteCharacters) {
  struct Case {
    std::ptrdiff_t start;
    std::string text;
    char byte;
    std::ptrdiff_t expected;
  };
  const Case cases[] = {
      {0, "abcb", 'b', 1},
      {2, "abcb", 'b', 3},
      {4, "abcb", 'b', -1},  // start at the end
      {9, "abcb", 'b', -1},  // start beyond the end
      {0, "", 'b', -1},
      {0, Cat({kSo, "\\"}), '\\', 2},       // the trail byte is not a backslash
      {0, Cat({kA, "A"}), 'A', 2},          //
      {1, Cat({kA, "xA"}), 'x', 2},         // start on a trail byte: after the character
      {1, Cat({"x", kA, "A"}), 'A', 3},     //
      {0, "ab\x83", '\x83', -1},            // a lead byte at the end is passed over
      {0, "a\x83,,", ',', 3},               //
      {0, Cat({"\"", kSo, "\""}), '"', 0},  //
      {1, Cat({"\"\x83\"\""}), '"', 3},     // the quote after a lead byte is its trail
      {-1, "ab", 'a', 0},                   //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindCharFrom(c.start, c.text, c.byte), c.expected)
        << "start " << c.start << " in '" << c.text << "'";
  }
}

TEST(SplitQuotedTokensTest, TakesQuotedSegmentsOnly) {
  struct Case {
    std::string line;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"", {}},
      {" \t\n", {}},
      {"\"\"", {"\"\""}},
      {"\"", {}},
      {"\"a\"\t\"b\"\t\"c\n", {"\"a\"", "\"b\""}},  // unmatched quote: no third token
      {"\"a\" x \"b\"", {"\"a\"", "\"b\""}},
      {"pre\"a\"\t\t  \"b\"post\n", {"\"a\"", "\"b\""}},
      {"\"a b\t\"\n", {"\"a b\t\""}},
      {Cat({"\"", kSo, "\"\t\"b\""}), {Cat({"\"", kSo, "\""}), "\"b\""}},
      {"\"\x83\"\"\t\"b\"", {"\"\x83\"\"", "\"b\""}},  // a broken character eats a quote
      // A second byte that could begin a character hides no quote after it.
      {"\"\x83\x83\"\t\"b\"", {"\"\x83\x83\"", "\"b\""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> tokens = {"left over"};
    EXPECT_EQ(SplitQuotedTokens(c.line, tokens), c.expected.size()) << c.line;
    EXPECT_EQ(tokens, c.expected) << c.line;
  }
}

// The quotes pair as a walk of one character at a time pairs them, however
// the line's single- and double-byte characters fall on eight-byte words.
TEST(SplitQuotedTokensTest, PairsQuotesAsACharacterWalkDoes) {
  auto walk = [](std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t open = std::string_view::npos;
    for (std::size_t pos = 0; pos < line.size();) {
      auto byte = static_cast<unsigned char>(line[pos]);
      if (byte != '"') {
        pos += IsShiftJisLeadByte(byte) ? 2 : 1;
        continue;
      }
      if (open == std::string_view::npos) {
        open = pos;
      } else {
        tokens.emplace_back(line.substr(open, pos + 1 - open));
        open = std::string_view::npos;
      }
      ++pos;
    }
    return tokens;
  };
  const std::string_view pieces[] = {"\"",   "\"",     "\t", "a",   "1234567",
                                     "\x83", "\x83\"", kSo,  "\xe0"};
  std::mt19937 random(7);
  for (int round = 0; round < 5000; ++round) {
    std::string line;
    int count = std::uniform_int_distribution<int>(0, 30)(random);
    for (int k = 0; k < count; ++k) {
      line += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    }
    std::vector<std::string> tokens;
    SplitQuotedTokens(line, tokens);
    ASSERT_EQ(tokens, walk(line)) << line;
    // The quote bytes that are no token's own: every other one.
    std::vector<std::string_view> views;
    std::size_t stray = 0;
    SplitAllQuotedTokens(line, views, stray);
    ASSERT_EQ(stray + 2 * views.size(),
              static_cast<std::size_t>(std::count(line.begin(), line.end(), '"')))
        << line;
  }
}

TEST(EqualsIgnoringCaseTest, FoldsSingleByteLettersOnly) {
  EXPECT_TRUE(EqualsIgnoringCase("\"Xy1\"", "\"xY1\""));
  EXPECT_FALSE(EqualsIgnoringCase("\"X1\"", "\"X2\""));
  EXPECT_FALSE(EqualsIgnoringCase("\"X1\"", "\"X1 \""));
  // "ア" and "ャ" differ only in a trail byte that looks like 'A' and 'a'.
  EXPECT_FALSE(EqualsIgnoringCase(kA, kSmallYa));
  EXPECT_TRUE(EqualsIgnoringCase(Cat({kA, "A"}), Cat({kA, "a"})));
}

}  // namespace
