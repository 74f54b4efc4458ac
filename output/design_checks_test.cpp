/*
 * Runs the design checks over small tables written by hand and compares the exact message text, in
 * some tests with the place each finding stands at. Pins listed in a case become a PinTable, then
 * an OrderedTable, and the check hands its findings to a sink that converts them from Shift-JIS to
 * UTF-8 and collects them. Tests that depend on joined sub-nets run the real merge and then the
 * real ordering, in that order, since the ordering takes over both the table and the merged ids.
 * Apart from one large generated net, the tests are tables of named cases.
 */
#include "output/design_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ordering/order_pins.h"
#include "ordering/ordered_table_test_support.h"
#include "pins/merge.h"
#include "pins/pin_test_support.h"
#include "platform/disk_fake.h"
#include "platform/encoding.h"
#include "platform/host_fake.h"

namespace {

// A pin of the finished table: SUBNET, SENBAN, SYMHANDLE, PINNO, PAGE, and
// SYMBOL, which the read keeps in the record's cells.
struct Pin {
  // The empty defaults let a case name only the columns that matter to it. The order of the fields
  // counts: designated initializers must follow it, and two tests fill a Pin by position.
  std::string subnet{};
  std::string senban{};
  std::string handle{};
  std::string pinno{};
  std::string page{};
  std::string symbol{};
};

// One number serves as the shown column, the column in the cells and the index with which
// PinNameInFinding looks up the symbol, so SymbolKept has to use it in all three.
constexpr int kSymbolColumn = 11;

// What the read keeps of SYMBOL, when it keeps it.
KeptColumns SymbolKept(bool kept) {
  // Returned untouched, the columns must leave `symbol` negative, because PinNameInFinding takes
  // any value from zero up as a column that was kept.
  KeptColumns columns;
  if (!kept) return columns;
  columns.shown = {kSymbolColumn};
  columns.shown_required = {-1};
  // One entry here, matching the single cell that PinsOf gives each record.
  columns.in_cells = {kSymbolColumn};
  columns.symbol = kSymbolColumn;
  return columns;
}

// Builds the table before any ordering. The merge tests start from this, because
// MergeNetsByWireNumber has to see the pins before OrderPins takes them.
PinTable PinsOf(const std::vector<Pin>& pins) {
  PinTable table;
  for (const Pin& pin : pins) {
    // The symbol is put in the cells whether or not a test keeps the column. That way the case
    // without a SYMBOL column shows that the KeptColumns decide, not a missing value.
    AddPinRow(table, {.senban = pin.senban,
                      .page = pin.page,
                      .subnet = pin.subnet,
                      .symhandle = pin.handle,
                      .pinno = pin.pinno,
                      .cells = {pin.symbol}});
  }
  return table;
}

// For checks that need no merge. The places expected in the cases are the indexes of the pins as
// listed, so a finding at the third pin stands at place 2.
OrderedTable TableOf(const std::vector<Pin>& pins) { return InLineOrder(PinsOf(pins)); }

// A finding in UTF-8, for reading, with the place it stands at.
struct Found {
  std::string text;
  std::size_t place;
  // Lets EXPECT_EQ compare whole vectors, so a right text at a wrong place fails as well.
  bool operator==(const Found&) const = default;
};

// The sink holds a reference to `found`, which must outlive it. It drops the place; tests that
// check places bring their own sink.
FindingSink Into(std::vector<std::string>& found) {
  // The view is good only during the call, since the checks pass a temporary message. The
  // converted text is what is kept.
  return [&found](std::string_view f, std::size_t) { found.push_back(ShiftJisToUtf8(f)); };
}

// The parameter's type also picks the overload: passing CheckWireNumbers selects the form without
// a NetWireNumbers, which does the walk itself.
std::vector<std::string> Findings(void (*check)(const OrderedTable&, const FindingSink&),
                                  const std::vector<Pin>& pins) {
  std::vector<std::string> found;
  // The table is a temporary that lives to the end of this statement, which is long enough because
  // the findings are collected as strings of their own.
  check(TableOf(pins), Into(found));
  return found;
}

// Gives CheckUnwiredPins the two-argument form that Findings takes. No symbol is kept, so the
// expected names show only SYMHANDLE, PINNO and PAGE.
void UnwiredPins(const OrderedTable& table, const FindingSink& found) {
  CheckUnwiredPins(table, SymbolKept(false), found);
}

TEST(CheckUnwiredPinsTest, NetsOfOnePinAndPinsWithoutSubnet) {
  struct Case {
    const char* name;
    std::vector<Pin> pins;
    std::vector<std::string> expected;
  };
  // In the case of two connection points, net N1 fills places 0 and 1 with the same pin X1-3. The
  // check skips place 1 as a repeat, reaches the net's end at 2 and reports place 0. Net N2
  // repeats the pin too, but stops at K1 on place 4 before its end at 5, so it counts as wired.
  // Without a SYMHANDLE two equal rows are not taken for one pin, and the net passes.
  const Case cases[] = {
      {"clean",
       {{.subnet = "N1", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .handle = "H2", .pinno = "2", .page = "1"}},
       {}},
      {"empty table", {}, {}},
      {"a single pin left after the wire-number merge",
       {{.subnet = "N1", .senban = "W1", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W1", .handle = "H2", .pinno = "2", .page = "1"},
        {.subnet = "N2", .senban = "W2", .handle = "K1", .pinno = "13", .page = "3"}},
       {"確認：ピン<K1>-<13>（シート<3>）に配線がありません。\n"}},
      {"pins without a sub-net each",
       {{.handle = "K1", .pinno = "1", .page = "1"}, {.handle = "F7", .pinno = "2", .page = "3"}},
       {"確認：ピン<K1>-<1>（シート<1>）に配線がありません。\n",
        "確認：ピン<F7>-<2>（シート<3>）に配線がありません。\n"}},
      {"a net of two connection points of one pin",
       {{.subnet = "N1", .handle = "X1", .pinno = "3", .page = "1"},
        {.subnet = "N1", .handle = "X1", .pinno = "3", .page = "1"},
        {.subnet = "N2", .handle = "X1", .pinno = "3", .page = "1"},
        {.subnet = "N2", .handle = "X1", .pinno = "3", .page = "1"},
        {.subnet = "N2", .handle = "K1", .pinno = "1", .page = "1"}},
       {"確認：ピン<X1>-<3>（シート<1>）に配線がありません。\n"}},
      {"connection points without a SYMHANDLE are two pins",
       {{.subnet = "N1", .pinno = "3", .page = "1"}, {.subnet = "N1", .pinno = "3", .page = "1"}},
       {}},
      {"branch segments are nets like any other",
       {{.subnet = "*1", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "*1", .handle = "H2", .pinno = "1", .page = "1"},
        {.subnet = "*2", .handle = "H3", .pinno = "1", .page = "2"}},
       {"確認：ピン<H3>-<1>（シート<2>）に配線がありません。\n"}},
      {"first and last pins of the table",
       {{.subnet = "A", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "B", .handle = "H2", .pinno = "1", .page = "1"},
        {.subnet = "B", .handle = "H3", .pinno = "1", .page = "1"},
        {.subnet = "C", .handle = "H4", .pinno = "1", .page = "2"}},
       {"確認：ピン<H1>-<1>（シート<1>）に配線がありません。\n",
        "確認：ピン<H4>-<1>（シート<2>）に配線がありません。\n"}},
  };
  // EXPECT_EQ does not stop the loop, so one run shows each failing case, told apart by its name.
  for (const Case& c : cases) EXPECT_EQ(Findings(UnwiredPins, c.pins), c.expected) << c.name;
}

TEST(CheckWireNumbersTest, NetsWithSeveralDistinctNumbers) {
  struct Case {
    const char* name;
    std::vector<Pin> pins;
    std::vector<std::string> expected;
  };
  // With W3, W1, W3, W2 along one net, the walk marks the net at the second pin, where W1 differs
  // from the first number. The list is gathered afterwards and drops the second W3, giving W3, W1,
  // W2. Empty numbers are passed over, so they never make a net have several. Pins without a
  // sub-net are skipped before their numbers are read.
  const Case cases[] = {
      {"one number",
       {{.subnet = "N1", .senban = "W1", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W1", .handle = "H2", .pinno = "2", .page = "1"}},
       {}},
      {"empty numbers mixed with one number",
       {{.subnet = "N1", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W1", .handle = "H2", .pinno = "2", .page = "1"},
        {.subnet = "N1", .handle = "H3", .pinno = "3", .page = "1"}},
       {}},
      {"three numbers, in the order of their first pins",
       {{.subnet = "N1", .senban = "W3", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W1", .handle = "H2", .pinno = "2", .page = "1"},
        {.subnet = "N1", .senban = "W3", .handle = "H3", .pinno = "3", .page = "1"},
        {.subnet = "N1", .senban = "W2", .handle = "H4", .pinno = "4", .page = "2"}},
       {"確認：ネット<N1>に複数の線番<W3>,<W1>,<W2>があります。\n"}},
      {"numbers differing in case are distinct",
       {{.subnet = "N1", .senban = "w1", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W1", .handle = "H2", .pinno = "2", .page = "1"}},
       {"確認：ネット<N1>に複数の線番<w1>,<W1>があります。\n"}},
      {"neighbouring nets are not one",
       {{.subnet = "N1", .senban = "W1", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W1", .handle = "H2", .pinno = "2", .page = "1"},
        {.subnet = "N2", .senban = "W2", .handle = "H3", .pinno = "3", .page = "1"}},
       {}},
      {"pins without a sub-net belong to no net",
       {{.senban = "W1", .handle = "H1", .pinno = "1", .page = "1"},
        {.senban = "W2", .handle = "H2", .pinno = "2", .page = "1"}},
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Findings(CheckWireNumbers, c.pins), c.expected) << c.name;
}

// A net of many pins with many numbers stays one finding with all of them.
TEST(CheckWireNumbersTest, LargeNetListsEveryNumberOnce) {
  std::vector<Pin> pins;
  // The numbers run W0 to W39 and start again, so each stands on 50 pins, never on two neighbours.
  // Comparing with the previous number alone would not remove the repeats; the set in
  // WireNumbersOf does.
  for (int n = 0; n < 2000; ++n)
    pins.push_back({"GND", std::string("W").append(std::to_string(n % 40)), "H", "1", "1"});
  std::vector<std::string> found = Findings(CheckWireNumbers, pins);
  ASSERT_EQ(found.size(), 1u);
  // The first and the last match are at one position, so the number is not listed twice. The
  // closing bracket keeps a shorter number from matching inside a longer one.
  EXPECT_EQ(found[0].find("<W39>"), found[0].rfind("<W39>"));
  EXPECT_NE(found[0].find("<W0>,<W1>,<W2>"), std::string::npos);
}

// A pin is named by its label where the profile has a SYMBOL column and the
// pin a SYMBOL; findings stand at their nets' first pins.
TEST(PinNameInFindingTest, SymbolWhereKeptAndNotEmpty) {
  struct Case {
    const char* name;
    bool kept;
    std::string symbol;
    std::string expected;
  };
  // The plain form of the name is reached in two ways: the column was not kept, or it was kept and
  // this pin's value is empty. The last case shows that markup characters go into the message
  // unescaped.
  const Case cases[] = {
      {"symbol kept", true, "K1", "確認：ピン<#ZZ1>-<7>（K1、シート<1>）に配線がありません。\n"},
      {"empty symbol", true, "", "確認：ピン<#ZZ1>-<7>（シート<1>）に配線がありません。\n"},
      {"no SYMBOL column", false, "K1", "確認：ピン<#ZZ1>-<7>（シート<1>）に配線がありません。\n"},
      {"symbol with markup, as it is", true, "<b>&",
       "確認：ピン<#ZZ1>-<7>（<b>&、シート<1>）に配線がありません。\n"},
  };
  for (const Case& c : cases) {
    std::vector<Found> found;
    // Net N1 has two different pins and must stay silent, which puts the lone pin of N2 at place
    // 2, away from the table's start.
    CheckUnwiredPins(
        TableOf({{.subnet = "N1", .senban = "W1", .handle = "H1", .pinno = "1", .page = "1"},
                 {.subnet = "N1", .senban = "W1", .handle = "H2", .pinno = "2", .page = "1"},
                 {"N2", "", "#ZZ1", "7", "1", c.symbol}}),
        SymbolKept(c.kept), [&found](std::string_view f, std::size_t place) {
          found.push_back({ShiftJisToUtf8(f), place});
        });
    EXPECT_EQ(found, (std::vector<Found>{{c.expected, 2}})) << c.name;
  }
}

TEST(CheckSharedWireNumbersTest, NetsOfOneNumberThatNoDeviceJoins) {
  struct Case {
    const char* name;
    std::vector<Pin> pins;
    std::vector<Found> expected;
  };
  // Three nets A, B and C carrying W5 start as three groups. X1 on both A and C brings them to
  // two, and since that is not one the number is reported with all three nets, the joined pair
  // included. Only nets that carry the number are walked, so B with W6 cannot link A and C, though
  // it shares X1 with one and X2 with the other. Within a walked net each pin counts, even one
  // without the number.
  const Case cases[] = {
      {"a number each",
       {{.subnet = "N1", .senban = "W1", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "N2", .senban = "W2", .handle = "K2", .pinno = "1", .page = "1"}},
       {}},
      {"a copied circuit whose numbers were not changed",
       {{.subnet = "N1", .senban = "W5", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W5", .handle = "K2", .pinno = "1", .page = "1"},
        {.subnet = "N7", .senban = "W5", .handle = "K8", .pinno = "1", .page = "2"},
        {.subnet = "N7", .senban = "W5", .handle = "K9", .pinno = "1", .page = "2"}},
       {{"確認：線番<W5>が複数のネット<N1>,<N7>にあります。\n", 0}}},
      {"a terminal passes its number on",
       {{.subnet = "N1", .senban = "W5", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W5", .handle = "X1", .pinno = "1", .page = "1"},
        {.subnet = "N2", .senban = "W5", .handle = "X1", .pinno = "2", .page = "1"},
        {.subnet = "N2", .senban = "W5", .handle = "K3", .pinno = "1", .page = "1"}},
       {}},
      {"a device joins through a pin without the number",
       {{.subnet = "N1", .senban = "W5", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .handle = "X1", .pinno = "1", .page = "1"},
        {.subnet = "N2", .handle = "X1", .pinno = "2", .page = "1"},
        {.subnet = "N2", .senban = "W5", .handle = "K3", .pinno = "1", .page = "1"}},
       {}},
      {"three nets, two of them joined: all three named",
       {{.subnet = "A", .senban = "W5", .handle = "X1", .pinno = "1", .page = "1"},
        {.subnet = "A", .senban = "W5", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "B", .senban = "W5", .handle = "K7", .pinno = "1", .page = "1"},
        {.subnet = "B", .senban = "W5", .handle = "K8", .pinno = "1", .page = "1"},
        {.subnet = "C", .senban = "W5", .handle = "X1", .pinno = "2", .page = "1"},
        {.subnet = "C", .senban = "W5", .handle = "K2", .pinno = "1", .page = "1"}},
       {{"確認：線番<W5>が複数のネット<A>,<B>,<C>にあります。\n", 0}}},
      {"joined only through a net that lacks the number",
       {{.subnet = "A", .senban = "W5", .handle = "X1", .pinno = "1", .page = "1"},
        {.subnet = "A", .senban = "W5", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "B", .senban = "W6", .handle = "X1", .pinno = "2", .page = "1"},
        {.subnet = "B", .senban = "W6", .handle = "X2", .pinno = "1", .page = "1"},
        {.subnet = "C", .senban = "W5", .handle = "X2", .pinno = "2", .page = "1"},
        {.subnet = "C", .senban = "W5", .handle = "K2", .pinno = "1", .page = "1"}},
       {{"確認：線番<W5>が複数のネット<A>,<C>にあります。\n", 0}}},
      {"empty numbers and pins without a sub-net",
       {{.subnet = "N1", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .handle = "K2", .pinno = "1", .page = "1"},
        {.subnet = "N2", .handle = "K3", .pinno = "1", .page = "1"},
        {.subnet = "N2", .handle = "K4", .pinno = "1", .page = "1"},
        {.senban = "W1", .handle = "K5", .pinno = "1", .page = "1"},
        {.subnet = "N3", .senban = "W1", .handle = "K6", .pinno = "1", .page = "1"},
        {.subnet = "N3", .senban = "W1", .handle = "K7", .pinno = "1", .page = "1"},
        {.senban = "W1", .handle = "K8", .pinno = "1", .page = "1"}},
       {}},
      {"an empty SYMHANDLE joins nothing",
       {{.subnet = "N1", .senban = "W5", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W5", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "N2", .senban = "W5", .pinno = "1", .page = "1"},
        {.subnet = "N2", .senban = "W5", .handle = "K2", .pinno = "1", .page = "1"}},
       {{"確認：線番<W5>が複数のネット<N1>,<N2>にあります。\n", 0}}},
      {"branch segments chained at a pin are one wire; one apart is not",
       {{.subnet = "*1", .senban = "W3", .handle = "H1", .pinno = "1", .page = "1"},
        {.subnet = "*1", .senban = "W3", .handle = "H2", .pinno = "1", .page = "1"},
        {.subnet = "*2", .senban = "W3", .handle = "H2", .pinno = "1", .page = "1"},
        {.subnet = "*2", .senban = "W3", .handle = "H3", .pinno = "1", .page = "1"},
        {.subnet = "*3", .senban = "W3", .handle = "H7", .pinno = "1", .page = "2"},
        {.subnet = "*3", .senban = "W3", .handle = "H8", .pinno = "1", .page = "2"}},
       {{"確認：線番<W3>が複数のネット<*1>,<*2>,<*3>にあります。\n", 0}}},
      {"wire numbers in the order of their first pins, found where they begin",
       {{.subnet = "N1", .senban = "W9", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W2", .handle = "K2", .pinno = "1", .page = "1"},
        {.subnet = "N2", .senban = "W2", .handle = "K3", .pinno = "1", .page = "1"},
        {.subnet = "N2", .senban = "W2", .handle = "K4", .pinno = "1", .page = "1"},
        {.subnet = "N3", .senban = "W9", .handle = "K5", .pinno = "1", .page = "1"},
        {.subnet = "N3", .senban = "W2", .handle = "K6", .pinno = "1", .page = "1"}},
       {{"確認：線番<W9>が複数のネット<N1>,<N3>にあります。\n", 0},
        {"確認：線番<W2>が複数のネット<N1>,<N2>,<N3>にあります。\n", 1}}},
      {"numbers differing in case are distinct",
       {{.subnet = "N1", .senban = "w1", .handle = "K1", .pinno = "1", .page = "1"},
        {.subnet = "N2", .senban = "W1", .handle = "K2", .pinno = "1", .page = "1"}},
       {}},
  };
  for (const Case& c : cases) {
    std::vector<Found> found;
    // A sink of its own, because the place matters here: a shared number is found at its first
    // pin, not at its net's first pin. W2 in the ordering case stands at place 1 while its net N1
    // begins at 0.
    CheckSharedWireNumbers(TableOf(c.pins), [&found](std::string_view f, std::size_t place) {
      found.push_back({ShiftJisToUtf8(f), place});
    });
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

// Lone sub-nets the merge joined are one net, as the writer walks them.
TEST(CheckSharedWireNumbersTest, LoneSubnetsMergedAreOneNet) {
  struct Case {
    const char* name;
    std::vector<Pin> pins;
    std::vector<std::string> expected;
  };
  // Merged alone, S1 and S2 are a single net, and one net is too few to share a number. Beside N1
  // there are two nets without a common SYMHANDLE, so W9 is reported. The merged net is named by
  // the SUBNET of its first pin, S1, and comes after N1 in the ordered table although its pin was
  // listed first.
  const Case cases[] = {
      {"merged only",
       {{.subnet = "S1", .senban = "W9", .handle = "#1", .pinno = "1", .page = "1"},
        {.subnet = "S2", .senban = "W9", .handle = "#2", .pinno = "1", .page = "1"}},
       {}},
      {"merged, beside a net of the same number",
       {{.subnet = "S1", .senban = "W9", .handle = "#1", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W9", .handle = "#5", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W9", .handle = "#6", .pinno = "1", .page = "1"},
        {.subnet = "S2", .senban = "W9", .handle = "#2", .pinno = "1", .page = "1"}},
       {"確認：線番<W9>が複数のネット<N1>,<S1>にあります。\n"}},
  };
  for (const Case& c : cases) {
    PinTable table = PinsOf(c.pins);
    // The merge needs a Reporter, so each case gets fresh fakes. What they receive is not checked.
    FakeDisk disk;
    FakeHost host;
    MergedSubnets merged = MergeNetsByWireNumber(Reporter{disk, host, "/in/FROMTO.LOG"}, table);
    // The merge must be done by now: `table` and the merged ids are both moved from here, and only
    // `ordered` may be read afterwards.
    const OrderedTable ordered = OrderPins(std::move(table), std::move(merged.ids));
    std::vector<std::string> found;
    CheckSharedWireNumbers(ordered, Into(found));
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

TEST(CheckWireNumberJoinsTest, OneFindingPerGroupTheMergeJoined) {
  struct Case {
    const char* name;
    std::vector<Pin> pins;
    std::vector<std::string> expected;
  };
  // In the first case S1 and S2 have only the text 2.5sq in common, and S3 and S4 only the
  // underscore, so two findings come out, each listing its pins with a symbol where there is one.
  // N1 lies between them with two pins of its own and is not reported. Equal empty numbers join
  // nothing.
  const Case cases[] = {
      {"cable size in the wire-number field joins unrelated outputs",
       {{.subnet = "S1",
         .senban = "2.5sq",
         .handle = "#1",
         .pinno = "2",
         .page = "1",
         .symbol = "1Q1"},
        {.subnet = "N1", .senban = "W1", .handle = "#5", .pinno = "1", .page = "1", .symbol = "K1"},
        {.subnet = "N1", .senban = "W1", .handle = "#6", .pinno = "1", .page = "1", .symbol = "K2"},
        {.subnet = "S2", .senban = "2.5sq", .handle = "#2", .pinno = "2", .page = "3"},
        {.subnet = "S3", .senban = "_", .handle = "#3", .pinno = "4", .page = "2", .symbol = "4Q2"},
        {.subnet = "S4",
         .senban = "_",
         .handle = "#4",
         .pinno = "4",
         .page = "2",
         .symbol = "4Q3"}},
       {"確認：線番<2.5sq>だけでピンをつなぎました：<#1>-<2>（1Q1、シート<1>）、<#2>-<2>（シート<3>"
        "）。\n",
        "確認：線番<_>だけでピンをつなぎました：<#3>-<4>（4Q2、シート<2>）、<#4>-<4>（4Q3、シート<"
        "2>）。\n"}},
      {"a net drawn with one wire number is no join",
       {{.subnet = "N1", .senban = "W1", .handle = "#5", .pinno = "1", .page = "1"},
        {.subnet = "N1", .senban = "W1", .handle = "#6", .pinno = "1", .page = "1"}},
       {}},
      {"a single pin alone with its wire number is no join",
       {{.subnet = "S1", .senban = "W7", .handle = "#1", .pinno = "1", .page = "1"},
        {.subnet = "S2", .senban = "W8", .handle = "#2", .pinno = "1", .page = "1"}},
       {}},
      {"single pins without a wire number are never joined",
       {{.subnet = "S1", .handle = "#1", .pinno = "1", .page = "1"},
        {.subnet = "S2", .handle = "#2", .pinno = "1", .page = "1"}},
       {}},
  };
  for (const Case& c : cases) {
    // The real merge and ordering.
    PinTable table = PinsOf(c.pins);
    FakeDisk disk;
    FakeHost host;
    const Reporter reporter{disk, host, "/in/FROMTO.LOG"};
    MergedSubnets merged = MergeNetsByWireNumber(reporter, table);
    // These are indexes into the table's records, not places. The check looks them up through the
    // table's order, so they still hold after the pins are ordered.
    const std::vector<std::uint32_t> joined = merged.joined;
    const OrderedTable ordered = OrderPins(std::move(table), std::move(merged.ids));
    std::vector<std::string> found;
    // The symbol is kept here, so pin #1 is named with 1Q1 while #2, whose symbol is empty, gets
    // the plain form within the same finding.
    CheckWireNumberJoins(ordered, SymbolKept(true), joined, Into(found));
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

}  // namespace
