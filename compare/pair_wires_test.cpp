/*
 * Checks CompareWires in three ways: against a table of small lists with their expected changes,
 * on 3000 wires that share both ends, and on random lists against a second, slower pairing written
 * out here. Wires start as short texts, which DefaultList makes into a list's text and ListOf
 * reads with ReadWireList, so the comparison works on what the real reader yields. Changes turns a
 * result into strings such as ~2>3, the notation that the table and PlainChanges share. A new
 * pairing rule has to go into both of them.
 */
#include "compare/pair_wires.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compare/compare_test_support.h"
#include "platform/disk_fake.h"

namespace {

// A text that cannot be read fails the test but still gives an empty list, so the caller goes on
// and may report differences that merely follow from the failed read.
WireList ListOf(const ListShape& shape, const std::string& text) {
  FakeDisk disk;
  disk.files["/w/list.txt"] = text;
  ListRead read = ReadWireList(disk, "/w/list.txt", shape);
  // EXPECT rather than ASSERT: a failed ASSERT returns without a value, which does not compile in
  // a function that returns a list.
  EXPECT_TRUE(read.list.has_value()) << read.message;
  return std::move(read.list).value_or(WireList{});
}

// Each change as "-O" (removed), "+N" (added), "~O>N" (changed) or "*O>N"
// (moved), O and N the wires' places in their lists from 1.
std::vector<std::string> Changes(const Comparison& comparison) {
  std::vector<std::string> changes;
  for (const WireChange& c : comparison.changes) {
    // For an added wire old_wire is kNoWire, the largest std::size_t, and adding 1 wraps round to
    // 0. This is well defined for an unsigned type, and the "0" goes nowhere, since the branches
    // for added and removed wires use just the place that exists.
    const std::string old_place = std::to_string(c.old_wire + 1);
    const std::string new_place = std::to_string(c.new_wire + 1);
    switch (c.change) {
      case Change::kRemoved:
        changes.push_back("-" + old_place);
        break;
      case Change::kAdded:
        changes.push_back("+" + new_place);
        break;
      case Change::kChanged:
        changes.push_back("~" + old_place + ">" + new_place);
        break;
      case Change::kMoved:
        changes.push_back("*" + old_place + ">" + new_place);
        break;
    }
  }
  return changes;
}

TEST(CompareWiresTest, PairsWiresByTheirEnds) {
  struct Case {
    const char* what;
    // Each wire is its number, then symbol and pin of the from-end, then symbol and pin of the
    // to-end.
    std::vector<std::string> old_wires;
    std::vector<std::string> new_wires;
    std::vector<std::string> changes;
    // Given to DefaultList for the new list alone. The case "renumbered" sets 101 and expects no
    // change, so the rows' running numbers must stay out of the comparison.
    int new_first_number = 1;
  };
  // The first two wires share both the number W1 and the end MC1 2, so neither a number nor one
  // end is enough to tell a wire.
  const std::vector<std::string> three = {"W1 CB1 1 MC1 2", "W1 MC1 2 RY1 A1", "W2 TB1 3 LP1 4"};
  // Twins go before moves. In "two wires between the same ends, one moved", new wire 2 takes old
  // wire 1 as its twin; old wire 2 is left and shares B 1 with new wire 1, hence *2>1. In "values
  // that run together", AB 1 and A B1 have the same characters in a row but are different ends.
  const Case cases[] = {
      {.what = "identical", .old_wires = three, .new_wires = three, .changes = {}},
      {.what = "shuffled",
       .old_wires = three,
       .new_wires = {"W2 TB1 3 LP1 4", "W1 CB1 1 MC1 2", "W1 MC1 2 RY1 A1"},
       .changes = {}},
      {.what = "ends swapped",
       .old_wires = three,
       .new_wires = {"W1 MC1 2 CB1 1", "W1 RY1 A1 MC1 2", "W2 LP1 4 TB1 3"},
       .changes = {}},
      {.what = "renumbered",
       .old_wires = three,
       .new_wires = three,
       .changes = {},
       .new_first_number = 101},
      {.what = "added",
       .old_wires = three,
       .new_wires = {"W1 CB1 1 MC1 2", "W3 LP1 4 LP2 1", "W1 MC1 2 RY1 A1", "W2 TB1 3 LP1 4"},
       .changes = {"+2"}},
      {.what = "removed",
       .old_wires = three,
       .new_wires = {"W1 CB1 1 MC1 2", "W2 TB1 3 LP1 4"},
       .changes = {"-2"}},
      {.what = "wire number changed",
       .old_wires = three,
       .new_wires = {"W1 CB1 1 MC1 2", "W1 MC1 2 RY1 A1", "W9 TB1 3 LP1 4"},
       .changes = {"~3>3"}},
      {.what = "repeated wires",
       .old_wires = {"W1 A 1 B 1", "W1 A 1 B 1"},
       .new_wires = {"W1 A 1 B 1", "W2 A 1 B 1"},
       .changes = {"~2>2"}},
      {.what = "repeated wires in another order",
       .old_wires = {"W1 A 1 B 1", "W2 A 1 B 1"},
       .new_wires = {"W2 B 1 A 1", "W1 A 1 B 1"},
       .changes = {}},
      // The same wires pair first; of the rest, first with first.
      {.what = "same ends, some the same",
       .old_wires = {"W1 A 1 B 1", "W2 A 1 B 1", "W3 A 1 B 1"},
       .new_wires = {"W3 A 1 B 1", "W1 A 1 B 1", "W4 A 1 B 1", "W5 A 1 B 1"},
       .changes = {"~2>3", "+4"}},
      // Removed ones first, in the old order; then the new list's order.
      {.what = "order of the pairing",
       .old_wires = {"W1 A 1 B 1", "W2 C 1 D 1", "W3 E 1 F 1", "W4 G 1 H 1"},
       .new_wires = {"W5 X 1 Y 1", "W9 E 1 F 1", "W1 A 1 B 1", "W8 C 1 D 1"},
       .changes = {"-4", "+1", "~3>2", "~2>4"}},
      {.what = "a moved to-end",
       .old_wires = three,
       .new_wires = {"W1 CB1 1 MC1 2", "W1 MC1 2 RY1 A2", "W2 TB1 3 LP1 4"},
       .changes = {"*2>2"}},
      {.what = "a moved from-end, written the other way round",
       .old_wires = three,
       .new_wires = {"W1 CB1 1 MC1 2", "W1 RY1 A1 MC2 2", "W2 TB1 3 LP1 4"},
       .changes = {"*2>2"}},
      {.what = "a moved end whose attributes changed too",
       .old_wires = three,
       .new_wires = {"W1 CB1 1 MC1 2", "W7 MC1 2 RY1 A2", "W2 TB1 3 LP1 4"},
       .changes = {"-2", "+2"}},
      {.what = "two wires between the same ends, one moved",
       .old_wires = {"W1 A 1 B 1", "W1 A 1 B 1"},
       .new_wires = {"W1 B 1 C 1", "W1 A 1 B 1"},
       .changes = {"*2>1"}},
      {.what = "both ends moved",
       .old_wires = {"W1 A 1 B 1"},
       .new_wires = {"W1 A 2 B 2"},
       .changes = {"-1", "+1"}},
      // Old wires in their order, each with the first new one left.
      {.what = "moves tied",
       .old_wires = {"W1 A 1 B 1", "W1 A 1 C 1", "W1 A 1 D 1"},
       .new_wires = {"W1 E 1 F 1", "W1 B 1 G 1", "W1 A 1 H 1", "W1 A 1 I 1"},
       .changes = {"+1", "*1>2", "*2>3", "*3>4"}},
      {.what = "a wire between one pin and itself",
       .old_wires = {"W1 A 1 A 1", "W1 A 1 A 1"},
       .new_wires = {"W1 A 1 B 1", "W1 C 1 A 1"},
       .changes = {"*1>1", "*2>2"}},
      // Values are told apart where they end, not only by their bytes.
      {.what = "values that run together",
       .old_wires = {"W1 AB 1 CD 1"},
       .new_wires = {"W1 A B1 C D1"},
       .changes = {"-1", "+1"}},
      {.what = "Shift-JIS texts",
       .old_wires = {"線番1 端子台 ソ 表示灯 1", "線番1 端子台 ソ 表示灯 2"},
       .new_wires = {"線番2 表示灯 1 端子台 ソ", "線番1 端子台 ソ 表示灯 3"},
       .changes = {"~1>1", "*2>2"}},
      {.what = "empty old list", .old_wires = {}, .new_wires = {"W1 A 1 B 1"}, .changes = {"+1"}},
      {.what = "empty new list", .old_wires = {"W1 A 1 B 1"}, .new_wires = {}, .changes = {"-1"}},
      {.what = "both empty", .old_wires = {}, .new_wires = {}, .changes = {}},
  };
  const ListShape shape = ListShapeOf(ProfileOf(kDefaultKvs));
  for (const Case& c : cases) {
    const WireList old_list = ListOf(shape, DefaultList(c.old_wires));
    const WireList new_list = ListOf(shape, DefaultList(c.new_wires, c.new_first_number));
    const Comparison comparison = CompareWires(old_list, new_list);
    EXPECT_EQ(Changes(comparison), c.changes) << c.what;
    std::size_t removed = 0, added = 0, changed = 0, moved = 0;
    // The expected counts come from the first character of each expected change: -4, +1, ~3>2 and
    // ~2>4 give one removed, one added, two changed and none moved. The conditional yields the
    // counter itself, not a copy, so += 1 raises the one chosen.
    for (const std::string& change : c.changes) {
      (change[0] == '-'   ? removed
       : change[0] == '+' ? added
       : change[0] == '~' ? changed
                          : moved) += 1;
    }
    // The counts are fields of their own beside the changes, so a right list of changes does not
    // prove them right.
    EXPECT_EQ(comparison.removed, removed) << c.what;
    EXPECT_EQ(comparison.added, added) << c.what;
    EXPECT_EQ(comparison.changed, changed) << c.what;
    EXPECT_EQ(comparison.moved, moved) << c.what;
  }
}

// Many wires between the same ends: the pairing stays first with first.
TEST(CompareWiresTest, ManyWiresBetweenTheSameEnds) {
  std::vector<std::string> old_wires, new_wires;
  for (int i = 0; i < 3000; ++i) {
    old_wires.push_back(std::string("W").append(std::to_string(i % 7)).append(" A 1 B 1"));
    // W6 becomes W8, a number no old wire has, and the ends are written the other way round. The
    // other six numbers occur equally often in both lists and find their twins.
    new_wires.push_back(
        std::string("W").append(std::to_string(i % 7 == 6 ? 8 : i % 7)).append(" B 1 A 1"));
  }
  const ListShape shape = ListShapeOf(ProfileOf(kDefaultKvs));
  const Comparison comparison =
      CompareWires(ListOf(shape, DefaultList(old_wires)), ListOf(shape, DefaultList(new_wires)));
  EXPECT_EQ(comparison.removed, 0u);
  EXPECT_EQ(comparison.added, 0u);
  // Places 6, 13, 20 and so on up to 2995 hold a W6 wire, which makes 428, the whole part of 3000
  // / 7. A wrong count stops the test here, before the loop reports a failure for each wire.
  ASSERT_EQ(comparison.changed, 3000u / 7);
  // The old W6 wires, in order, became the new W8 wires, in order.
  for (std::size_t k = 0; k < comparison.changes.size(); ++k) {
    EXPECT_EQ(comparison.changes[k].old_wire, 7 * k + 6);
    EXPECT_EQ(comparison.changes[k].new_wire, 7 * k + 6);
  }
}

// The pairing as plainly as it can be said, for lists of a few wires: the
// same wires, then those between the same ends, then the moved ones.
std::vector<std::string> PlainChanges(const WireList& old_list, const WireList& new_list) {
  // kNoWire marks a wire that is still free. Both tables are set together for each pair, so no
  // wire is used twice.
  std::vector<std::size_t> partner_of_old(old_list.wires.size(), kNoWire);
  std::vector<std::size_t> partner_of_new(new_list.wires.size(), kNoWire);
  std::vector<bool> changed(new_list.wires.size(), false);
  // The twins must all be found before wires with merely the same ends pair up. With old W1, W2
  // and new W2, W1 between the same ends, a single pass would pair new W2 with old W1 and report
  // two changes instead of none.
  for (bool same_key : {true, false}) {
    for (std::size_t j = 0; j < new_list.wires.size(); ++j) {
      if (partner_of_new[j] != kNoWire) continue;
      const ListedWire& n = new_list.wires[j];
      for (std::size_t i = 0; i < old_list.wires.size(); ++i) {
        const ListedWire& o = old_list.wires[i];
        if (partner_of_old[i] != kNoWire || EndsOf(old_list, o) != EndsOf(new_list, n)) continue;
        if (same_key && KeyOf(old_list, o) != KeyOf(new_list, n)) continue;
        partner_of_old[i] = j;
        partner_of_new[j] = i;
        // No free old and new wire with equal keys are left after the first pass, so a pair made
        // in the second is a real change.
        changed[j] = !same_key;
        // The first free old wire wins; going on would give this new wire further partners.
        break;
      }
    }
  }
  std::vector<bool> moved(new_list.wires.size(), false);
  for (std::size_t i = 0; i < old_list.wires.size(); ++i) {
    if (partner_of_old[i] != kNoWire) continue;
    const ListedWire& o = old_list.wires[i];
    for (std::size_t j = 0; j < new_list.wires.size(); ++j) {
      const ListedWire& n = new_list.wires[j];
      if (partner_of_new[j] != kNoWire || AttributesOf(old_list, o) != AttributesOf(new_list, n)) {
        continue;
      }
      // The shared end may be written first in one wire and second in the other, so all four
      // combinations count. Wires that agree in both ends cannot meet here, since the second pass
      // above paired them until one side ran out.
      bool common = false;
      for (int a : {0, 1}) {
        for (int b : {0, 1}) common = common || EndOf(old_list, o, a) == EndOf(new_list, n, b);
      }
      if (!common) continue;
      partner_of_old[i] = j;
      partner_of_new[j] = i;
      moved[j] = true;
      break;
    }
  }
  // Appended, not added: GCC 12 warns of "text" + std::string in the Windows build.
  const auto place = [](std::size_t wire) { return std::to_string(wire + 1); };
  std::vector<std::string> changes;
  for (std::size_t i = 0; i < old_list.wires.size(); ++i) {
    if (partner_of_old[i] == kNoWire) changes.push_back(std::string("-").append(place(i)));
  }
  for (std::size_t j = 0; j < new_list.wires.size(); ++j) {
    // A new wire with a partner and neither mark is a twin and adds nothing. The marks exclude
    // each other, because the search for moves takes just new wires that had no partner.
    if (partner_of_new[j] == kNoWire) {
      changes.push_back(std::string("+").append(place(j)));
    } else if (changed[j] || moved[j]) {
      changes.push_back(std::string(moved[j] ? "*" : "~")
                            .append(place(partner_of_new[j]))
                            .append(">")
                            .append(place(j)));
    }
  }
  return changes;
}

// Random lists of few pins and wire numbers, so that ends and keys repeat.
TEST(CompareWiresTest, AsThePlainPairingOnRandomLists) {
  // The fixed seed gives the same sequence of numbers on each run, so a failing round can be run
  // again.
  std::mt19937 random(27);
  const ListShape shape = ListShapeOf(ProfileOf(kDefaultKvs));
  const auto wires = [&random](std::size_t count) {
    std::vector<std::string> list;
    const auto pick = [&random](const char* const* texts, std::size_t size) {
      return std::string(texts[random() % size]);
    };
    // A with pin B1 and AB with pin 1 run together to the same characters, which makes ends that a
    // careless key would confuse.
    const char* const symbols[] = {"A", "B", "C", "AB"};
    const char* const pins[] = {"1", "2", "B1"};
    const char* const numbers[] = {"W1", "W2", ""};
    for (std::size_t k = 0; k < count; ++k) {
      // C++ does not fix the order in which the operands of + are evaluated, so another compiler
      // may build other wires from the same seed.
      list.push_back(pick(numbers, 3) + " " + pick(symbols, 4) + " " + pick(pins, 3) + " " +
                     pick(symbols, 4) + " " + pick(pins, 3));
    }
    return list;
  };
  for (int round = 0; round < 300; ++round) {
    // The remainder is 0 to 11, so empty lists can come up too.
    const WireList old_list = ListOf(shape, DefaultList(wires(random() % 12)));
    const WireList new_list = ListOf(shape, DefaultList(wires(random() % 12)));
    // Stops at the first round that differs, since one is enough to trace. Order counts as well as
    // content, because the two lists of strings are compared place by place.
    ASSERT_EQ(Changes(CompareWires(old_list, new_list)), PlainChanges(old_list, new_list))
        << "round " << round;
  }
}

}  // namespace
