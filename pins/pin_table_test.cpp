#include "pins/pin_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "settings/natural_compare.h"

namespace {

// Ranks order records as the texts' keys do, and equal texts alike, on texts
// whose keys share long beginnings: digit runs past the first sixteen key
// bytes, and texts that differ only in leading zeros.
TEST(TextRanks, OrderAsTheKeysThenTheTexts) {
  std::mt19937 random(7);
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  const char* pieces[] = {"*", "N", "1", "01", "12345678", "-", "9", "a", "\x82\xa0", ""};
  for (int round = 0; round < 50; ++round) {
    PinTable table;
    std::vector<std::string> texts;
    const int count = 1 + pick(400);
    for (int i = 0; i < count; ++i) {
      std::string text = "*100020";
      for (int n = pick(5); n > 0; --n) text += pieces[pick(10)];
      if (pick(8) == 0) text.clear();
      texts.push_back(text);
      PinRecord record;
      record.values[SUBNET] = AddText(table, text);
      table.records.push_back(record);
    }
    const std::vector<std::uint32_t> ranks = TextRanks(table, SUBNET, AppendNetTextSortKey);
    ASSERT_EQ(ranks.size(), texts.size());
    auto before = [](const std::string& a, const std::string& b) {
      std::string key_a;
      std::string key_b;
      AppendNetTextSortKey(a, key_a);
      AppendNetTextSortKey(b, key_b);
      return key_a != key_b ? key_a < key_b : a < b;
    };
    for (int i = 0; i < count; ++i) {
      for (int j = 0; j < count; ++j) {
        ASSERT_EQ(ranks[i] < ranks[j], before(texts[i], texts[j]))
            << "'" << texts[i] << "' / '" << texts[j] << "'";
      }
    }
  }
}

}  // namespace
