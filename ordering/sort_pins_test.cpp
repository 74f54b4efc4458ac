/*
 * Checks the pin sort in two ways: small hand-made tables, where each case pins down one sort key,
 * and random tables compared with a plain stable sort over the pins' own texts. Pins go in as
 * texts and come out as labels, which the sort does not read, so comparing labels compares the
 * order alone. Both sort entry points run on the same input and must agree with one expected list.
 * The sort takes its table by value and the tests move it in, so each run builds a new table and
 * takes the SUBNET ids before the move.
 */
#include "ordering/sort_pins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ordering/coordinate.h"
#include "ordering/ordering_test_support.h"
#include "settings/natural_compare.h"

namespace {

// One table and the order it must come out in. The pins' order here is their line order, which
// decides ties.
struct SortCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // letters and digits.
  const char* name;
  std::vector<Pin> pins;
  // Labels from first place to last.
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SortCase; failures then show the case's name.
void PrintTo(const SortCase& c, std::ostream* out) { *out << c.name; }

class SortKeys : public testing::TestWithParam<SortCase> {};

// Labels show the order; the ranks and hashes kept beside it are checked separately, since a right
// order could still carry them at wrong places.
TEST_P(SortKeys, DecideTheOrder) {
  for (auto sort : {&SortPins, &SortPinsByComparing}) {
    PinTable pins = MakeTable(GetParam().pins);
    ColumnTextIds ids = SubnetIds(pins);
    const OrderedTable table = sort(std::move(pins), std::move(ids));
    EXPECT_EQ(Labels(table), GetParam().expected);
    ExpectRanksFindTheNets(table);
  }

  // The same with a text among the ids that no pin has any more, as the
  // merge leaves a sub-net it renamed.
  PinTable pins = MakeTable(GetParam().pins);
  ColumnTextIds ids = SubnetIds(pins);
  // The new text takes id 0 and pushes the others up by one, so every id has to follow: a pin with
  // id 0 becomes 1 and still means the same text. No case uses N5 itself, so the expected order
  // stands.
  ids.texts.insert(ids.texts.begin(), AddText(pins, "N5"));
  for (std::uint32_t& id : ids.ids) ++id;
  EXPECT_EQ(Labels(SortPins(std::move(pins), std::move(ids))), GetParam().expected);
}

// The cases on key precedence set a later key against the one under test: in
// BranchIndexBeforePage, branch 10 on page 0 still follows branch 2 on page 1. Pins without a
// SUBNET come first. In NoNumberAndAbsentAreZero, "abc" and the absent x both read as 0, so b and
// c keep their line order between -1 and 0.5.
INSTANTIATE_TEST_SUITE_P(
    Tables, SortKeys,
    testing::Values(SortCase{"SubnetInNaturalOrder",
                             {{.label = "a", .subnet = "N10"},
                              {.label = "b", .subnet = "N2"},
                              {.label = "c", .subnet = "N1"},
                              {.label = "d"},
                              {.label = "e"}},
                             {"d", "e", "c", "b", "a"}},
                    SortCase{"SubnetBeforeBranchIndex",
                             {{.label = "a", .subnet = "S2", .branch_index = "1"},
                              {.label = "b", .subnet = "S1", .branch_index = "9"}},
                             {"b", "a"}},
                    SortCase{"BranchIndexBeforePage",
                             {{.label = "a", .subnet = "S", .branch_index = "2", .page = "1"},
                              {.label = "b", .subnet = "S", .branch_index = "10", .page = "0"},
                              {.label = "c", .subnet = "S", .branch_index = "2", .page = "0"}},
                             {"c", "a", "b"}},
                    SortCase{"Sheets2And10",
                             {{.label = "a", .subnet = "S", .page = "10"},
                              {.label = "b", .subnet = "S", .page = "2"}},
                             {"b", "a"}},
                    SortCase{"PageBeforePosition",
                             {{.label = "a", .subnet = "S", .page = "2", .x = "0"},
                              {.label = "b", .subnet = "S", .page = "1", .x = "9"}},
                             {"b", "a"}},
                    SortCase{"XAsNumberNotText",
                             {{.label = "a", .subnet = "S", .page = "1", .x = "10"},
                              {.label = "b", .subnet = "S", .page = "1", .x = "9.5"}},
                             {"b", "a"}},
                    SortCase{"XBeforeY",
                             {{.label = "a", .subnet = "S", .x = "2", .y = "9"},
                              {.label = "b", .subnet = "S", .x = "1", .y = "0"}},
                             {"b", "a"}},
                    SortCase{"YDescending",
                             {{.label = "a", .subnet = "S", .x = "3", .y = "5"},
                              {.label = "b", .subnet = "S", .x = "3", .y = "20"}},
                             {"b", "a"}},
                    SortCase{"NoNumberAndAbsentAreZero",
                             {{.label = "a", .subnet = "S", .x = "0.5"},
                              {.label = "b", .subnet = "S", .x = "abc"},
                              {.label = "c", .subnet = "S"},
                              {.label = "d", .subnet = "S", .x = "-1"}},
                             {"d", "b", "c", "a"}},
                    SortCase{"TiesInTheOrderOfTheLines",
                             {{.label = "a", .subnet = "S", .x = "1", .y = "1"},
                              {.label = "b", .subnet = "S", .x = "1.0", .y = "1"},
                              {.label = "c", .subnet = "S", .x = "1", .y = "1e0"}},
                             {"a", "b", "c"}},
                    SortCase{"InfiniteCoordinatesStillOrder",
                             {{.label = "a", .subnet = "S", .x = "1e999"},
                              {.label = "b", .subnet = "S", .x = "-1e999"},
                              {.label = "c", .subnet = "S", .x = "nan"}},
                             {"b", "c", "a"}}),
    [](const testing::TestParamInfo<SortCase>& param) { return std::string(param.param.name); });

// Large random tables sort as the order says, compared key by key: groups
// of one sub-net, branch index and sheet ordered by their coordinates.
TEST(SortPinsAtScale, GivesTheOrderOfTheKeys) {
  // A fixed seed, so a failing round comes back on the next run with the same library.
  std::mt19937 random(99);
  // Gives 0 to count - 1, so count must be at least 1.
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  // Different texts with equal values are here on purpose of ties: "1" and "1.0" are both 1, ""
  // and "x" both 0.
  const char* coordinates[] = {"1", "2", "10", "1.0", "-3", "", "x", "2e1", "7.5"};
  for (int round = 0; round < 20; ++round) {
    std::vector<Pin> pins;
    const int count = 1 + pick(3000);
    for (int i = 0; i < count; ++i) {
      // One pin in ten has no SUBNET and two in three no branch index. With at most 41 sub-nets, 5
      // branch indexes and 5 pages there are at most 1025 groups, so large tables put several pins
      // in one group and the coordinates get to decide.
      pins.push_back({std::to_string(i),
                      pick(10) ? std::string("N").append(std::to_string(pick(40))) : "",
                      pick(3) ? "" : std::to_string(pick(4)), std::to_string(1 + pick(5)),
                      coordinates[pick(9)], coordinates[pick(9)]});
    }
    // The order as written, on the texts themselves.
    std::vector<int> expected(pins.size());
    std::iota(expected.begin(), expected.end(), 0);
    // Texts that differ but give equal sort keys are told apart by their bytes, so only equal
    // texts fall through to the next key.
    auto text_before = [](const std::string& a, const std::string& b, TextSortKey key) {
      std::string ka;
      std::string kb;
      key(a, ka);
      key(b, kb);
      return ka != kb ? ka < kb : a < b;
    };
    // Stability stands in for the last key: the indices start in line order, so pins equal under
    // all five keys keep it.
    std::stable_sort(expected.begin(), expected.end(), [&](int i, int j) {
      const Pin& a = pins[i];
      const Pin& b = pins[j];
      if (a.subnet != b.subnet) return text_before(a.subnet, b.subnet, AppendNetTextSortKey);
      if (a.branch_index != b.branch_index) {
        return text_before(a.branch_index, b.branch_index, AppendNetTextSortKey);
      }
      if (a.page != b.page) return text_before(a.page, b.page, AppendPageTextSortKey);
      const double ax = ParseCoordinate(a.x);
      const double bx = ParseCoordinate(b.x);
      if (ax != bx) return ax < bx;
      // Larger y first. The comparison is strict, so equal values answer false both ways, as the
      // sort requires.
      return ParseCoordinate(a.y) > ParseCoordinate(b.y);
    });
    // Each label is the pin's index as text, so the expected indices turn straight into labels.
    std::vector<std::string> labels;
    for (int i : expected) labels.push_back(std::to_string(i));

    // Ranks packed into one number and sorted by their bits, and compared.
    for (auto sort : {&SortPins, &SortPinsByComparing}) {
      PinTable table = MakeTable(pins);
      ColumnTextIds ids = SubnetIds(table);
      const OrderedTable sorted = sort(std::move(table), std::move(ids));
      // Stops at the first wrong table, whose round number tells which one it was.
      ASSERT_EQ(Labels(sorted), labels) << "round " << round;
      ExpectRanksFindTheNets(sorted);
    }
  }
}

}  // namespace
