#include "ordering/chain_segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ordering/ordering_test_support.h"
#include "ordering/sort_pins.h"
#include "settings/byte_order.h"

namespace {

struct ChainCase {
  const char* name;
  std::vector<BranchPin> pins;  // in sorted order
  std::vector<std::string> expected;
};

void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class Chaining : public testing::TestWithParam<ChainCase> {};

TEST_P(Chaining, JoinsEndPinToStartPin) {
  OrderedTable table = InLineOrder(MakeBranchTable(GetParam().pins));
  ChainBranchSegments(table);
  EXPECT_EQ(Labels(table), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Chaining,
    testing::Values(
        ChainCase{"Append",
                  {{"A", "*1", "h1", "1"},
                   {"B", "*1", "h2", "1"},
                   {"X", "*2", "h7", "1"},
                   {"Y", "*2", "h8", "1"},
                   {"C", "*3", "h2", "1"},
                   {"D", "*3", "h3", "1"}},
                  {"A", "B", "C", "D", "X", "Y"}},
        ChainCase{"PrependLargerKeyFirst",
                  {{"A", "*1", "h1", "1"},
                   {"B", "*1", "h2", "1"},
                   {"C", "*2", "h9", "1"},
                   {"D", "*2", "h1", "1"}},
                  {"C", "D", "A", "B"}},
        ChainCase{"RescanAfterEachJoin",
                  {{"A", "*1", "h1", "1"},
                   {"B", "*1", "h2", "1"},
                   {"E", "*2", "h4", "1"},
                   {"F", "*2", "h5", "1"},
                   {"C", "*3", "h2", "1"},
                   {"D", "*3", "h4", "1"}},
                  {"A", "B", "C", "D", "E", "F"}},
        ChainCase{"SmallestFittingKeyFirst",
                  {{"A", "*1", "h1", "1"},
                   {"B", "*1", "h2", "1"},
                   {"E", "*2", "h2", "1"},
                   {"F", "*2", "h4", "1"},
                   {"C", "*3", "h2", "1"},
                   {"D", "*3", "h3", "1"}},
                  {"A", "B", "E", "F", "C", "D"}},
        ChainCase{"LoneSegmentsInByteOrder",
                  {{"Y", "*9", "h9", "1"}, {"X", "*10", "h10", "1"}},
                  {"X", "Y"}},
        ChainCase{"SameHandleOtherPinDoesNotJoin",
                  {{"A", "*1", "h1", "1"},
                   {"B", "*1", "h2", "1"},
                   {"C", "*2", "h9", "1"},
                   {"D", "*2", "h1", "2"}},
                  {"A", "B", "C", "D"}},
        ChainCase{"LetterCaseDoesNotJoin",
                  {{"A", "*1", "h1", "p"},
                   {"B", "*1", "h2", "p"},
                   {"C", "*2", "h9", "p"},
                   {"D", "*2", "H1", "p"}},
                  {"A", "B", "C", "D"}},
        ChainCase{"BothAbsentMatch",
                  {{"A", "*1", "", ""},
                   {"B", "*1", "h2", "1"},
                   {"C", "*2", "h9", "1"},
                   {"D", "*2", "", ""}},
                  {"C", "D", "A", "B"}},
        ChainCase{"FitAtBothEndsIsAppended",
                  {{"A", "*1", "h1", "1"},
                   {"B", "*1", "h2", "1"},
                   {"C", "*2", "h2", "1"},
                   {"D", "*2", "h1", "1"}},
                  {"A", "B", "C", "D"}},
        ChainCase{"SingleSegmentKeepsItsOrder",
                  {{"A", "*1", "h3", "1"}, {"B", "*1", "h1", "1"}, {"C", "*1", "h3", "1"}},
                  {"A", "B", "C"}},
        ChainCase{"PinsBeforeAndAfterTheBlockStay",
                  {{"X", "#0", "h0", "1"},
                   {"A", "*1", "h1", "1"},
                   {"B", "*1", "h2", "1"},
                   {"C", "*2", "h9", "1"},
                   {"D", "*2", "h1", "1"},
                   {"Y", "N5", "h9", "1"}},
                  {"X", "C", "D", "A", "B", "Y"}},
        ChainCase{"AbsentSubnetIsNoBranchPin",
                  {{"X", "", "h0", "1"}, {"A", "*2", "h1", "1"}, {"B", "*1", "h1", "1"}},
                  {"X", "B", "A"}},
        ChainCase{"NoBranchPins", {{"X", "N2", "", ""}, {"Y", "N1", "", ""}}, {"X", "Y"}}),
    [](const testing::TestParamInfo<ChainCase>& param) { return std::string(param.param.name); });

// The chaining exactly as written down: scan the remaining segments in key
// order and start again after every join.
std::vector<std::string> ChainLiterally(const std::vector<BranchPin>& pins) {
  auto byte_less = [](const std::string& a, const std::string& b) {
    return CompareByteOrder(a, b) < 0;
  };
  std::map<std::string, std::vector<BranchPin>, decltype(byte_less)> segments(byte_less);
  std::size_t start = 0;
  while (start < pins.size() && pins[start].subnet.rfind('*', 0) != 0) ++start;
  std::size_t end = start;
  while (end < pins.size() && pins[end].subnet.rfind('*', 0) == 0) {
    segments[pins[end].subnet].push_back(pins[end]);
    ++end;
  }
  auto match = [](const BranchPin& a, const BranchPin& b) {
    return a.symhandle == b.symhandle && a.pinno == b.pinno;
  };
  std::vector<BranchPin> laid_down;
  while (!segments.empty()) {
    std::vector<BranchPin> chain = segments.begin()->second;
    segments.erase(segments.begin());
    for (auto it = segments.begin(); it != segments.end();) {
      std::vector<BranchPin>& candidate = it->second;
      if (match(candidate.front(), chain.back())) {
        chain.insert(chain.end(), candidate.begin(), candidate.end());
      } else if (match(chain.front(), candidate.back())) {
        chain.insert(chain.begin(), candidate.begin(), candidate.end());
      } else {
        ++it;
        continue;
      }
      segments.erase(it);
      it = segments.begin();
    }
    laid_down.insert(laid_down.end(), chain.begin(), chain.end());
  }
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < start; ++i) labels.push_back(pins[i].label);
  for (const BranchPin& pin : laid_down) labels.push_back(pin.label);
  for (std::size_t i = end; i < pins.size(); ++i) labels.push_back(pins[i].label);
  return labels;
}

TEST(ChainingAtScale, GivesTheChainsOfTheLiteralScan) {
  std::mt19937 random(12345);
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  const std::vector<std::string> subnets = {"*1", "*2", "*3", "*9", "*10", "*A", "*a", "*"};
  const std::vector<std::string> others = {"N0", "N1", "N2", "", "#1", ")", "+", "1"};
  for (int round = 0; round < 500; ++round) {
    std::vector<BranchPin> pins;
    int count = 1 + pick(24);
    for (int i = 0; i < count; ++i) {
      // Few handles and pin numbers, so that ends match often.
      // Now and then a net that sorts before or after the branch pins.
      std::string subnet = pick(10) == 0 ? others[pick(8)] : subnets[pick(8)];
      pins.push_back({std::to_string(i), subnet,
                      pick(5) == 0 ? "" : std::string("h").append(std::to_string(pick(3))),
                      pick(4) == 0 ? "" : std::to_string(pick(2))});
    }
    // The chaining takes the table as the sort leaves it.
    PinTable table = MakeBranchTable(pins);
    ColumnTextIds ids = SubnetIds(table);
    OrderedTable sorted = SortPins(std::move(table), std::move(ids));
    std::vector<BranchPin> in_order;
    for (std::uint32_t record : sorted.order) in_order.push_back(pins[record]);
    // Pin hashes that all agree: the ends are told apart by their texts alone.
    OrderedTable colliding = sorted;
    std::fill(colliding.pin_hashes.begin(), colliding.pin_hashes.end(), 0u);
    ChainBranchSegments(sorted);
    ChainBranchSegments(colliding);
    ASSERT_EQ(Labels(sorted), ChainLiterally(in_order)) << "round " << round;
    ASSERT_EQ(Labels(colliding), Labels(sorted)) << "round " << round;
    ExpectRanksFindTheNets(sorted);
  }
}

}  // namespace
