#include "pins/pin_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "settings/natural_compare.h"

using enum RequiredColumn;

namespace {

// Equal short keys only for equal short texts, whatever their bytes.
TEST(ShortTextKey, LoadsTheTextsBytesOnly) {
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(12, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 4 == 0 ? 0 : random());
    const std::string a = bytes.substr(0, random() % 8);
    const std::string b = bytes.substr(random() % 2, random() % 8);
    EXPECT_EQ(ShortTextKey(a) == ShortTextKey(b), a == b);
  }
}

// Ranks order records as the texts' keys do, and equal texts alike, on texts
// whose keys share long beginnings: digit runs past the first sixteen key
// bytes, texts that differ only in leading zeros, and keys that go on with
// zero bytes past a shorter one's end.
TEST(TextRanks, OrderAsTheKeysThenTheTexts) {
  std::mt19937 random(7);
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  const std::string pieces[] = {"*", "N", "1",        "01", "12345678", "-",
                                "9", "a", "\x82\xa0", "",   {"\0", 1},  {"\0\0\0\0\0\0", 6}};
  for (int round = 0; round < 50; ++round) {
    PinTable table;
    std::vector<std::string> texts;
    const int count = 1 + pick(400);
    for (int i = 0; i < count; ++i) {
      std::string text = "*100020";
      for (int n = pick(5); n > 0; --n) text += pieces[pick(std::size(pieces))];
      if (pick(8) == 0) text.clear();
      texts.push_back(text);
      PinRecord record;
      record.values[SUBNET] = AddText(table, text);
      table.records.push_back(record);
    }
    const std::vector<std::uint32_t> ranks = TextRanks(table, SUBNET, AppendNetTextSortKey);
    ASSERT_EQ(ranks.size(), texts.size());
    std::vector<std::string> keys(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) AppendNetTextSortKey(texts[i], keys[i]);
    auto before = [&](int a, int b) {
      return keys[a] != keys[b] ? keys[a] < keys[b] : texts[a] < texts[b];
    };
    for (int i = 0; i < count; ++i) {
      for (int j = 0; j < count; ++j) {
        ASSERT_EQ(ranks[i] < ranks[j], before(i, j))
            << "'" << texts[i] << "' / '" << texts[j] << "'";
      }
    }
  }
}

// Ids number the distinct texts in order of first appearance: texts met first
// late in a large table, and texts met all through it.
TEST(TextIds, NumberTheTextsInOrderOfFirstAppearance) {
  std::mt19937 random(3);
  for (const int count : {0, 1, 5, 70000, 70001}) {
    PinTable table;
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
      const int pick = std::uniform_int_distribution<int>(0, 99)(random);
      std::string text;
      if (pick < 90) text = std::string("N").append(std::to_string(pick * 7 % 50));
      // Longer texts alike in their first bytes, and texts apart only in a NUL.
      if (pick >= 95) text = std::string("*100020-").append(std::to_string(i % 300));
      if (pick == 94) text = std::string("N1\0", i % 2 + 2);
      if (i > count / 2 && pick % 10 == 1) text = "upper only";
      texts.push_back(text);
      PinRecord record;
      record.values[PAGE] = AddText(table, text);
      table.records.push_back(record);
    }
    std::vector<TextRef> distinct;
    const std::vector<std::uint32_t> ids = TextIds(table, PAGE, distinct);
    ASSERT_EQ(ids.size(), texts.size());
    std::uint32_t next_new = 0;
    for (int i = 0; i < count; ++i) {
      ASSERT_LT(ids[i], distinct.size());
      ASSERT_EQ(Text(table, distinct[ids[i]]), texts[i]) << i;
      if (ids[i] == next_new) ++next_new;
      ASSERT_LT(ids[i], next_new) << "first seen out of order at " << i;
    }
    EXPECT_EQ(next_new, distinct.size());
  }
}

}  // namespace
