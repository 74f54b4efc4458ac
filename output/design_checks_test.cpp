#include "output/design_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ordering/ordered_table_test_support.h"
#include "platform/encoding.h"

namespace {

// A pin of the finished table: SUBNET, SENBAN, SYMHANDLE, PINNO, PAGE.
struct Pin {
  std::string subnet, senban, handle, pinno, page;
};

OrderedTable TableOf(const std::vector<Pin>& pins) {
  PinTable table;
  for (const Pin& pin : pins) {
    PinRecord record;
    record.values[SUBNET] = AddText(table, pin.subnet);
    record.values[SENBAN] = AddText(table, pin.senban);
    record.values[SYMHANDLE] = AddText(table, pin.handle);
    record.values[PINNO] = AddText(table, pin.pinno);
    record.values[PAGE] = AddText(table, pin.page);
    table.records.push_back(record);
  }
  return InLineOrder(std::move(table));
}

// The findings in UTF-8, for reading.
std::vector<std::string> Findings(void (*check)(const OrderedTable&, const FindingSink&),
                                  const std::vector<Pin>& pins) {
  std::vector<std::string> found;
  check(TableOf(pins), [&found](std::string_view f) { found.push_back(ShiftJisToUtf8(f)); });
  return found;
}

TEST(CheckUnwiredPinsTest, NetsOfOnePinAndPinsWithoutSubnet) {
  struct Case {
    const char* name;
    std::vector<Pin> pins;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"clean", {{"N1", "", "H1", "1", "1"}, {"N1", "", "H2", "2", "1"}}, {}},
      {"empty table", {}, {}},
      {"a single pin left after the wire-number merge",
       {{"N1", "W1", "H1", "1", "1"}, {"N1", "W1", "H2", "2", "1"}, {"N2", "W2", "K1", "13", "3"}},
       {"確認：ピン<K1>-<13>（シート<3>）に配線がありません。\n"}},
      {"pins without a sub-net each",
       {{"", "", "K1", "1", "1"}, {"", "", "F7", "2", "3"}},
       {"確認：ピン<K1>-<1>（シート<1>）に配線がありません。\n",
        "確認：ピン<F7>-<2>（シート<3>）に配線がありません。\n"}},
      {"a net of two connection points of one pin",
       {{"N1", "", "X1", "3", "1"},
        {"N1", "", "X1", "3", "1"},
        {"N2", "", "X1", "3", "1"},
        {"N2", "", "X1", "3", "1"},
        {"N2", "", "K1", "1", "1"}},
       {"確認：ピン<X1>-<3>（シート<1>）に配線がありません。\n"}},
      {"connection points without a SYMHANDLE are two pins",
       {{"N1", "", "", "3", "1"}, {"N1", "", "", "3", "1"}},
       {}},
      {"branch segments are nets like any other",
       {{"*1", "", "H1", "1", "1"}, {"*1", "", "H2", "1", "1"}, {"*2", "", "H3", "1", "2"}},
       {"確認：ピン<H3>-<1>（シート<2>）に配線がありません。\n"}},
      {"first and last pins of the table",
       {{"A", "", "H1", "1", "1"},
        {"B", "", "H2", "1", "1"},
        {"B", "", "H3", "1", "1"},
        {"C", "", "H4", "1", "2"}},
       {"確認：ピン<H1>-<1>（シート<1>）に配線がありません。\n",
        "確認：ピン<H4>-<1>（シート<2>）に配線がありません。\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Findings(CheckUnwiredPins, c.pins), c.expected) << c.name;
}

TEST(CheckWireNumbersTest, NetsWithSeveralDistinctNumbers) {
  struct Case {
    const char* name;
    std::vector<Pin> pins;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"one number", {{"N1", "W1", "H1", "1", "1"}, {"N1", "W1", "H2", "2", "1"}}, {}},
      {"empty numbers mixed with one number",
       {{"N1", "", "H1", "1", "1"}, {"N1", "W1", "H2", "2", "1"}, {"N1", "", "H3", "3", "1"}},
       {}},
      {"three numbers, in the order of their first pins",
       {{"N1", "W3", "H1", "1", "1"},
        {"N1", "W1", "H2", "2", "1"},
        {"N1", "W3", "H3", "3", "1"},
        {"N1", "W2", "H4", "4", "2"}},
       {"確認：ネット<N1>に複数の線番<W3>,<W1>,<W2>があります。\n"}},
      {"numbers differing in case are distinct",
       {{"N1", "w1", "H1", "1", "1"}, {"N1", "W1", "H2", "2", "1"}},
       {"確認：ネット<N1>に複数の線番<w1>,<W1>があります。\n"}},
      {"neighbouring nets are not one",
       {{"N1", "W1", "H1", "1", "1"}, {"N1", "W1", "H2", "2", "1"}, {"N2", "W2", "H3", "3", "1"}},
       {}},
      {"pins without a sub-net belong to no net",
       {{"", "W1", "H1", "1", "1"}, {"", "W2", "H2", "2", "1"}},
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Findings(CheckWireNumbers, c.pins), c.expected) << c.name;
}

// A net of many pins with many numbers stays one finding with all of them.
TEST(CheckWireNumbersTest, LargeNetListsEveryNumberOnce) {
  std::vector<Pin> pins;
  for (int n = 0; n < 2000; ++n)
    pins.push_back({"GND", std::string("W").append(std::to_string(n % 40)), "H", "1", "1"});
  std::vector<std::string> found = Findings(CheckWireNumbers, pins);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].find("<W39>"), found[0].rfind("<W39>"));
  EXPECT_NE(found[0].find("<W0>,<W1>,<W2>"), std::string::npos);
}

}  // namespace
