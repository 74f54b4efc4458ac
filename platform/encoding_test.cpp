#include "platform/encoding.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct Case {
  std::string from;
  std::string to;
};

TEST(EncodingTest, ShiftJisToUtf8) {
  const Case cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"\x95\x5c\x8e\xa6", "表示"},  // trail byte 0x5C
      {"\x83\x5c\\", "ソ\\"},        // and a real backslash after it
      {"~", "~"},
      {"\xb1\xdd", "ｱﾝ"},          // half-width katakana
      {"\x87\x40\xfa\x40", "①ⅰ"},  // NEC and IBM extensions of CP932
      {"\x81\x60", "～"},
      {"a\0b"s, "a\0b"s},
      {"a\x83", "a?"},                    // half a character at the end
      {"\x81\x20x", "? x"},               // lead byte without a valid trail byte
      {"\x80\xa0\xfd\xfe\xff", "?????"},  // one '?' per byte that does not convert
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftJisToUtf8(c.from), c.to) << c.from;
  }
}

TEST(EncodingTest, Utf8ToShiftJis) {
  const Case cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"表示", "\x95\x5c\x8e\xa6"},
      {"ソ", "\x83\x5c"},
      {"ｱ", "\xb1"},
      {"①～", "\x87\x40\x81\x60"},
      {"a\0b"s, "a\0b"s},
      {"a😀b", "a?b"},  // outside Shift-JIS: one '?' per character
      {"é한", "??"},
      {"a\xe3\x81", "a??"},          // half a character at the end: one per byte
      {"\xff\x80x", "??x"},          // bytes that never occur in UTF-8
      {"\xc0\xaf", "??"},            // overlong '/'
      {"\xed\xa0\x80", "???"},       // an encoded surrogate
      {"\xf4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\xe3\x81"
       "a",
       "??a"},  // a cut character followed by more text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToShiftJis(c.from), c.to) << c.from;
  }
}

TEST(EncodingTest, LongTextConvertsWhole) {
  std::string sjis, utf8;
  for (int i = 0; i < 5000; ++i) {
    sjis += "\xb1\x83\x5c";  // the longest growth: one byte to three
    utf8 += "ｱソ";
  }
  EXPECT_EQ(ShiftJisToUtf8(sjis), utf8);
  EXPECT_EQ(Utf8ToShiftJis(utf8), sjis);
}

// A path is one line of a message, whatever its name holds.
TEST(EncodingTest, ControlCharactersOfPathsAreShownAsQuestionMarks) {
  const Case cases[] = {
      {"a\nb.txt", "a?b.txt"},
      {"\r\t\x1f\x7f\x20~", "???? ~"},
      {"a\0b"s, "a?b"},
      {"dir/pins.txt", "dir/pins.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemTextToMessage(c.from), c.to) << c.from;
}

TEST(EncodingTest, PosixSystemTextsAreUtf8) {
  EXPECT_EQ(SystemTextToMessage("/tmp/表示.txt"), "/tmp/\x95\x5c\x8e\xa6.txt");
  EXPECT_EQ(ProfileTextToFileName("FROM\x83\x5c.LOG"), "FROMソ.LOG");
  EXPECT_EQ(SystemTextToMessage("表\n示"), "\x95\x5c?\x8e\xa6");
  EXPECT_EQ(SystemPathAsUtf8("/tmp/表示.txt"), "/tmp/表示.txt");
}

}  // namespace
