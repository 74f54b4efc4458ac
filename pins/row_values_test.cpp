#include "pins/row_values.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using enum RequiredColumn;

namespace {

// The plain cut the values are defined by: `text` at `byte` into exactly `n`
// pieces; once the text is used up the remaining pieces are empty. What
// follows the n-th piece is not cut.
void SplitAtByte(std::string_view text, char byte, std::string_view* pieces, int n) {
  std::size_t position = 0;
  for (int i = 0; i < n; ++i) {
    std::size_t end = text.find(byte, position);
    if (end == std::string_view::npos) {
      pieces[i] = text.substr(position);
      position = text.size();
    } else {
      pieces[i] = text.substr(position, end - position);
      position = end + 1;
    }
  }
}

struct SplitAtByteCase {
  std::string text;
  int n;
  std::vector<std::string> pieces;
};

TEST(SplitAtByteTest, CutsIntoExactlyNPieces) {
  const SplitAtByteCase cases[] = {
      {"a\"b\"c", 3, {"a", "b", "c"}},
      // What follows the n-th piece is left uncut.
      {"a\"b\"c", 2, {"a", "b"}},
      {"", 3, {"", "", ""}},
      {"ab", 3, {"ab", "", ""}},
      {"a\"", 3, {"a", "", ""}},
      {"\"\"", 3, {"", "", ""}},
      {"x\"\"y", 3, {"x", "", "y"}},
  };
  for (const SplitAtByteCase& c : cases) {
    std::vector<std::string_view> pieces(c.n, "unset");
    SplitAtByte(c.text, '"', pieces.data(), c.n);
    EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), c.pieces) << c.text;
  }
}

// Value i is piece 2i+1 of the plain cut into 256 pieces, on random rows.
TEST(SplitRowValuesTest, AsThePlainCutOnRandomRows) {
  std::mt19937 random(3);
  const char kBytes[] = {'"', '"', 'a', '\t', '\n', '\0', '\x83'};
  for (int round = 0; round < 2000; ++round) {
    std::string line;
    for (int n = static_cast<int>(random() % 600); n > 0; --n) line += kBytes[random() % 7];
    std::vector<std::string_view> pieces(256);
    SplitAtByte(line, '"', pieces.data(), 256);
    const int columns = static_cast<int>(random() % 129);
    RowValues values;
    SplitRowValues(line, columns, values);
    for (int i = 0; i < columns; ++i) ASSERT_EQ(values[i], pieces[2 * i + 1]) << round << " " << i;
  }
}

struct SplitRowCase {
  std::string line;
  int column_count;
  std::vector<std::string> values;
};

TEST(SplitRowValuesTest, ValueIIsTheTextBetweenItsQuotes) {
  const SplitRowCase cases[] = {
      {"\"a\"\t\"b\"", 3, {"a", "b", ""}},      // missing values are empty
      {"\"a\"\t\"bc", 2, {"a", "bc"}},          // unclosed quote runs to the line end
      {"\"a\"\t\"b\tc\n", 2, {"a", "b\tc\n"}},  // the line end too, when it is still there
      {" ", 2, {"", ""}},                       // no quote at all
      {"x\"a\"yy\"b\"zz", 2, {"a", "b"}},       // text between values is ignored
      {"\"\"\t\"b\"", 2, {"", "b"}},
      {std::string("\"a\0b\"\t\"c\"", 9), 2, {std::string("a\0b", 3), "c"}},
  };
  for (const SplitRowCase& c : cases) {
    RowValues values;
    values.fill("unset");
    SplitRowValues(c.line, c.column_count, values);
    for (int i = 0; i < c.column_count; ++i)
      EXPECT_EQ(values[i], c.values[i]) << c.line << " " << i;
  }
}

TEST(SplitRowValuesTest, AtMost256PiecesGive128Values) {
  std::string line;
  for (int i = 0; i < 130; ++i) line += "\"v" + std::to_string(i) + "\"\t";
  RowValues values;
  SplitRowValues(line, 128, values);
  EXPECT_EQ(values[0], "v0");
  // Piece 255 ends at the next quote; nothing after it is a value.
  EXPECT_EQ(values[127], "v127");

  std::string unclosed;
  for (int i = 0; i < 127; ++i) unclosed += "\"v\"\t";
  unclosed += "\"last \"more\"";
  SplitRowValues(unclosed, 128, values);
  EXPECT_EQ(values[127], "last ");
}

TEST(StripLineEndTest, RemovesTheLfAndACrDirectlyBeforeIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc\n", "abc"},   {"abc\r\n", "abc"}, {"abc", "abc"}, {"\n", ""}, {"\r\n", ""},
      {"abc\r", "abc\r"}, {"a\rb\n", "a\rb"}, {"\r", "\r"},   {"", ""},
  };
  for (const auto& [line, stripped] : cases) EXPECT_EQ(StripLineEnd(line), stripped) << line;
}

TEST(IsConnectorRowTest, OnlyTheExactKindsAreConnectors) {
  const std::pair<std::string, bool> cases[] = {
      {"NXFR", true},   {"NXFRP", true}, {"NXTO", true},   {"nxfr", false}, {"NXFR ", false},
      {" NXTO", false}, {"NXF", false},  {"NXTOP", false}, {"", false},
  };
  ColumnMap column_map;
  column_map.fill(-1);
  column_map[IDENT] = 1;
  for (const auto& [ident, connector] : cases) {
    RowValues values{};
    values[0] = "NXFR";
    values[1] = ident;
    EXPECT_EQ(IsConnectorRow(values, column_map), connector) << ident;
  }
}

TEST(IsConnectorRowTest, AnUnmappedIdentIsEmpty) {
  ColumnMap column_map;
  column_map.fill(-1);
  RowValues values;
  values.fill("NXFR");
  EXPECT_FALSE(IsConnectorRow(values, column_map));
}

}  // namespace
