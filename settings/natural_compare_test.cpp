#include "settings/natural_compare.h"
#include "settings/natural_compare_test_support.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

struct OrderCase {
  std::string first;  // sorts strictly before `second`
  std::string second;
};

class NaturalOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(NaturalOrder, FirstSortsBeforeSecond) {
  const OrderCase& c = GetParam();
  EXPECT_LT(CompareNetText(c.first, c.second), 0) << c.first << " vs " << c.second;
  EXPECT_GT(CompareNetText(c.second, c.first), 0) << c.second << " vs " << c.first;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NaturalOrder,
    testing::Values(OrderCase{"2", "10"}, OrderCase{"N2", "N10"},
                    // equal tokens: the whole bytes decide
                    OrderCase{"A01", "A1"}, OrderCase{"0", "00"}, OrderCase{"007", "07"},
                    // fewer tokens first
                    OrderCase{"A1", "A01b"}, OrderCase{"", "0"}, OrderCase{"", "\x01"},
                    OrderCase{"", "*"}, OrderCase{"*1", "*2"}, OrderCase{"*2", "*10"},
                    OrderCase{"*10", "N1"}, OrderCase{"x9y", "x10a"}, OrderCase{"a-1", "a1"},
                    OrderCase{"N 1", "N1"},
                    // value, not length, of a zero-padded run
                    OrderCase{"0009", "10"}, OrderCase{"a9b", "a0010"},
                    // texts that part inside a digit run compare the whole run
                    OrderCase{"N19", "N100"}, OrderCase{"7 12", "7 100"},
                    // same length after the zeros: byte order of the digits
                    OrderCase{"123", "124"}, OrderCase{"S0123x", "S124"},
                    // runs longer than any integer type
                    OrderCase{"99999999999999999999999", "100000000000000000000000"},
                    // bytes are unsigned
                    OrderCase{"a", "\x80"}, OrderCase{"9", "\xff"}, OrderCase{"A\x7f", "A\x81"},
                    // NUL is an ordinary byte
                    OrderCase{std::string("a\0", 2), "a0"}, OrderCase{"a", std::string("a\0", 2)}));

TEST(NaturalOrderTest, OnlyIdenticalTextsCompareEqual) {
  for (const char* text : {"", "0", "N10", "*1", "\x81\x5c"}) {
    EXPECT_EQ(CompareNetText(text, text), 0) << text;
  }
}

// The sort needs a consistent total order; check it over texts that exercise
// leading zeros, token counts, blanks and high bytes against each other.
TEST(NaturalOrderTest, IsATotalOrder) {
  const std::vector<std::string> texts = {
      "",
      "0",
      "00",
      "1",
      "01",
      "001",
      "10",
      "9",
      "a",
      "a1",
      "a01",
      "a01b",
      "a1b",
      "a0",
      "a00",
      "a10",
      "a9",
      "N 1",
      "N1",
      "N01",
      "N",
      "N10",
      "*",
      "*1",
      "*10",
      "*01",
      "*2",
      "- 1",
      "-1",
      "x9y",
      "x10a",
      "\x80",
      "\x80"
      "1",
      "\xff",
      "1\xff",
      "\x81\x5c",
      std::string("\0", 1),
      std::string("1\0", 2),
      "1a2",
      "1a02",
      "01a2",
  };
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      int ab = Sign(CompareNetText(a, b));
      EXPECT_EQ(ab, -Sign(CompareNetText(b, a))) << a << " / " << b;
      EXPECT_EQ(ab == 0, a == b) << a << " / " << b;
      for (const std::string& c : texts) {
        if (ab <= 0 && Sign(CompareNetText(b, c)) <= 0) {
          EXPECT_LE(CompareNetText(a, c), 0) << a << " / " << b << " / " << c;
        }
      }
    }
  }
}

// Sorting by keys must give the very order of the comparison, on texts mixing
// digit runs (with leading zeros), other bytes, high bytes and NUL.
TEST(NaturalOrderTest, SortKeysOrderAsTheComparison) {
  auto key_order = [](std::string_view a, std::string_view b) {
    std::string key_a;
    std::string key_b;
    AppendNetTextSortKey(a, key_a);
    AppendNetTextSortKey(b, key_b);
    int order = key_a.compare(key_b);
    if (order == 0) order = a.compare(b);
    return Sign(order);
  };
  const std::string_view pieces[] = {"0", "00", "1", "9", "10", "007", "a",    "A",
                                     "N", "*",  " ", "-", "/",  ":",   "\x81", "\xff"};
  std::mt19937 random(11);
  auto text = [&] {
    std::string t;
    int count = std::uniform_int_distribution<int>(0, 5)(random);
    for (int k = 0; k < count; ++k) {
      t += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    }
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0) t += std::string(1, '\0');
    return t;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string a = text();
    const std::string b = text();
    ASSERT_EQ(key_order(a, b), Sign(CompareNetText(a, b))) << a << " / " << b;
  }
}

TEST(NaturalOrderTest, BranchTextsStayTogether) {
  // Chaining relies on every text that starts with '*' sorting next to the others.
  const std::vector<std::string> others = {"", "0", "99", "+", ")", "A", "\x81"};
  for (const std::string& other : others) {
    int first = Sign(CompareNetText(other, "*1"));
    for (const char* branch : {"*", "*0", "*10", "*z", "*\xff"}) {
      EXPECT_EQ(Sign(CompareNetText(other, branch)), first) << other << " / " << branch;
    }
  }
}

}  // namespace
