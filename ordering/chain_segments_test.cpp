/*
 * Checks ChainBranchSegments in two ways: on small tables with the resulting order written out by
 * hand, and on random tables against a slow second implementation. In the random test, pins are
 * sorted, the sorted order is read back for the slow version, and only then is the table chained,
 * because chaining rewrites that order in place. Both ways compare lists of pin labels, so a
 * failure shows which pins ended up where. The slow version works on plain pin structs and shares
 * only the byte comparison with the code under test.
 */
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
  // The branch block is found by binary search, so pins whose SUBNET starts below "*" must come
  // first, then the "*" pins, then the rest. Pins of one SUBNET must be adjacent, or they would
  // form separate segments.
  std::vector<BranchPin> pins;  // in sorted order
  // Labels of the whole table after chaining, including the pins outside the branch block.
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class Chaining : public testing::TestWithParam<ChainCase> {};

TEST_P(Chaining, JoinsEndPinToStartPin) {
  OrderedTable table = InLineOrder(MakeBranchTable(GetParam().pins));
  ChainBranchSegments(table);
  EXPECT_EQ(Labels(table), GetParam().expected);
}

// PrependLargerKeyFirst: the chain starts with "*1" (h1 to h2), nothing starts at h2, but "*2"
// ends at h1, so C and D go in front of A and B. LoneSegmentsInByteOrder: nothing fits, so the
// chains follow byte order, where "*10" comes before "*9" because '1' is below '9', although the
// table lists them the other way round. The lambda at the end turns each case name into part of
// the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tables, Chaining,
    testing::Values(ChainCase{"Append",
                              {{.label = "A", .subnet = "*1", .symhandle = "h1", .pinno = "1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h2", .pinno = "1"},
                               {.label = "X", .subnet = "*2", .symhandle = "h7", .pinno = "1"},
                               {.label = "Y", .subnet = "*2", .symhandle = "h8", .pinno = "1"},
                               {.label = "C", .subnet = "*3", .symhandle = "h2", .pinno = "1"},
                               {.label = "D", .subnet = "*3", .symhandle = "h3", .pinno = "1"}},
                              {"A", "B", "C", "D", "X", "Y"}},
                    ChainCase{"PrependLargerKeyFirst",
                              {{.label = "A", .subnet = "*1", .symhandle = "h1", .pinno = "1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h2", .pinno = "1"},
                               {.label = "C", .subnet = "*2", .symhandle = "h9", .pinno = "1"},
                               {.label = "D", .subnet = "*2", .symhandle = "h1", .pinno = "1"}},
                              {"C", "D", "A", "B"}},
                    ChainCase{"RescanAfterEachJoin",
                              {{.label = "A", .subnet = "*1", .symhandle = "h1", .pinno = "1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h2", .pinno = "1"},
                               {.label = "E", .subnet = "*2", .symhandle = "h4", .pinno = "1"},
                               {.label = "F", .subnet = "*2", .symhandle = "h5", .pinno = "1"},
                               {.label = "C", .subnet = "*3", .symhandle = "h2", .pinno = "1"},
                               {.label = "D", .subnet = "*3", .symhandle = "h4", .pinno = "1"}},
                              {"A", "B", "C", "D", "E", "F"}},
                    ChainCase{"SmallestFittingKeyFirst",
                              {{.label = "A", .subnet = "*1", .symhandle = "h1", .pinno = "1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h2", .pinno = "1"},
                               {.label = "E", .subnet = "*2", .symhandle = "h2", .pinno = "1"},
                               {.label = "F", .subnet = "*2", .symhandle = "h4", .pinno = "1"},
                               {.label = "C", .subnet = "*3", .symhandle = "h2", .pinno = "1"},
                               {.label = "D", .subnet = "*3", .symhandle = "h3", .pinno = "1"}},
                              {"A", "B", "E", "F", "C", "D"}},
                    ChainCase{"LoneSegmentsInByteOrder",
                              {{.label = "Y", .subnet = "*9", .symhandle = "h9", .pinno = "1"},
                               {.label = "X", .subnet = "*10", .symhandle = "h10", .pinno = "1"}},
                              {"X", "Y"}},
                    ChainCase{"SameHandleOtherPinDoesNotJoin",
                              {{.label = "A", .subnet = "*1", .symhandle = "h1", .pinno = "1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h2", .pinno = "1"},
                               {.label = "C", .subnet = "*2", .symhandle = "h9", .pinno = "1"},
                               {.label = "D", .subnet = "*2", .symhandle = "h1", .pinno = "2"}},
                              {"A", "B", "C", "D"}},
                    ChainCase{"LetterCaseDoesNotJoin",
                              {{.label = "A", .subnet = "*1", .symhandle = "h1", .pinno = "p"},
                               {.label = "B", .subnet = "*1", .symhandle = "h2", .pinno = "p"},
                               {.label = "C", .subnet = "*2", .symhandle = "h9", .pinno = "p"},
                               {.label = "D", .subnet = "*2", .symhandle = "H1", .pinno = "p"}},
                              {"A", "B", "C", "D"}},
                    ChainCase{"BothAbsentMatch",
                              {{.label = "A", .subnet = "*1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h2", .pinno = "1"},
                               {.label = "C", .subnet = "*2", .symhandle = "h9", .pinno = "1"},
                               {.label = "D", .subnet = "*2"}},
                              {"C", "D", "A", "B"}},
                    ChainCase{"FitAtBothEndsIsAppended",
                              {{.label = "A", .subnet = "*1", .symhandle = "h1", .pinno = "1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h2", .pinno = "1"},
                               {.label = "C", .subnet = "*2", .symhandle = "h2", .pinno = "1"},
                               {.label = "D", .subnet = "*2", .symhandle = "h1", .pinno = "1"}},
                              {"A", "B", "C", "D"}},
                    ChainCase{"SingleSegmentKeepsItsOrder",
                              {{.label = "A", .subnet = "*1", .symhandle = "h3", .pinno = "1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h1", .pinno = "1"},
                               {.label = "C", .subnet = "*1", .symhandle = "h3", .pinno = "1"}},
                              {"A", "B", "C"}},
                    ChainCase{"PinsBeforeAndAfterTheBlockStay",
                              {{.label = "X", .subnet = "#0", .symhandle = "h0", .pinno = "1"},
                               {.label = "A", .subnet = "*1", .symhandle = "h1", .pinno = "1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h2", .pinno = "1"},
                               {.label = "C", .subnet = "*2", .symhandle = "h9", .pinno = "1"},
                               {.label = "D", .subnet = "*2", .symhandle = "h1", .pinno = "1"},
                               {.label = "Y", .subnet = "N5", .symhandle = "h9", .pinno = "1"}},
                              {"X", "C", "D", "A", "B", "Y"}},
                    ChainCase{"AbsentSubnetIsNoBranchPin",
                              {{.label = "X", .symhandle = "h0", .pinno = "1"},
                               {.label = "A", .subnet = "*2", .symhandle = "h1", .pinno = "1"},
                               {.label = "B", .subnet = "*1", .symhandle = "h1", .pinno = "1"}},
                              {"X", "B", "A"}},
                    ChainCase{"NoBranchPins",
                              {{.label = "X", .subnet = "N2"}, {.label = "Y", .subnet = "N1"}},
                              {"X", "Y"}}),
    [](const testing::TestParamInfo<ChainCase>& param) { return std::string(param.param.name); });

// The chaining exactly as written down: scan the remaining segments in key
// order and start again after every join.
std::vector<std::string> ChainLiterally(const std::vector<BranchPin>& pins) {
  auto byte_less = [](const std::string& a, const std::string& b) {
    return CompareByteOrder(a, b) < 0;
  };
  // Ordered by bytes, so begin() is the smallest remaining segment, and each vector keeps its pins
  // in table order.
  std::map<std::string, std::vector<BranchPin>, decltype(byte_less)> segments(byte_less);
  // An empty SUBNET does not count as a branch pin. With no branch pins at all, start and end both
  // reach pins.size() and every label is returned in its old place.
  std::size_t start = 0;
  while (start < pins.size() && pins[start].subnet.rfind('*', 0) != 0) ++start;
  std::size_t end = start;
  // Stops at the first pin that is not a branch pin; later ones are copied through unchanged.
  while (end < pins.size() && pins[end].subnet.rfind('*', 0) == 0) {
    segments[pins[end].subnet].push_back(pins[end]);
    ++end;
  }
  // Exact comparison of both texts, so two empty handles with two empty pin numbers match, while
  // "h1" and "H1" do not.
  auto match = [](const BranchPin& a, const BranchPin& b) {
    return a.symhandle == b.symhandle && a.pinno == b.pinno;
  };
  std::vector<BranchPin> laid_down;
  while (!segments.empty()) {
    std::vector<BranchPin> chain = segments.begin()->second;
    segments.erase(segments.begin());
    // No increment here: a miss steps on, a join goes back to the beginning. Each join removes a
    // segment, so the loop ends.
    for (auto it = segments.begin(); it != segments.end();) {
      std::vector<BranchPin>& candidate = it->second;
      // Tested before the front, so a segment that fits both ends is appended.
      if (match(candidate.front(), chain.back())) {
        chain.insert(chain.end(), candidate.begin(), candidate.end());
      } else if (match(chain.front(), candidate.back())) {
        // The segment goes in front as a whole with its pins in their own order; segments are
        // never reversed.
        chain.insert(chain.begin(), candidate.begin(), candidate.end());
      } else {
        ++it;
        continue;
      }
      // Erased only after its pins are copied, since candidate refers into the map. The restart
      // matters because the new end may fit a smaller key already passed: with "*1" ending at h2,
      // "*2" starting at h4 and "*3" running from h2 to h4, "*2" fits only once "*3" has joined.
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
  // The fixed seed makes every run of one build draw the same tables, so a failing round can be
  // repeated.
  std::mt19937 random(12345);
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  const std::vector<std::string> subnets = {"*1", "*2", "*3", "*9", "*10", "*A", "*a", "*"};
  // ")" and "+" are the bytes just below and above "*", which tests both edges of the branch
  // block. Both lists hold eight entries, matching pick(8) below.
  const std::vector<std::string> others = {"N0", "N1", "N2", "", "#1", ")", "+", "1"};
  for (int round = 0; round < 500; ++round) {
    std::vector<BranchPin> pins;
    int count = 1 + pick(24);
    for (int i = 0; i < count; ++i) {
      // Few handles and pin numbers, so that ends match often.
      // Now and then a net that sorts before or after the branch pins.
      std::string subnet = pick(10) == 0 ? others[pick(8)] : subnets[pick(8)];
      // The label is the pin's index. Four possible handles and three pin numbers, counting the
      // empty ones, give at most 12 different ends for up to 24 pins.
      pins.push_back({std::to_string(i), subnet,
                      pick(5) == 0 ? "" : std::string("h").append(std::to_string(pick(3))),
                      pick(4) == 0 ? "" : std::to_string(pick(2))});
    }
    // The chaining takes the table as the sort leaves it.
    PinTable table = MakeBranchTable(pins);
    // Taken in its own statement, before the next one moves the table away.
    ColumnTextIds ids = SubnetIds(table);
    OrderedTable sorted = SortPins(std::move(table), std::move(ids));
    std::vector<BranchPin> in_order;
    // Each record number in the sorted order indexes pins, which gives the slow version the same
    // starting order.
    for (std::uint32_t record : sorted.order) in_order.push_back(pins[record]);
    // Pin hashes that all agree: the ends are told apart by their texts alone.
    OrderedTable colliding = sorted;
    // With equal hashes, every lookup of an end pin must be settled by comparing SYMHANDLE and
    // PINNO.
    std::fill(colliding.pin_hashes.begin(), colliding.pin_hashes.end(), 0u);
    ChainBranchSegments(sorted);
    ChainBranchSegments(colliding);
    ASSERT_EQ(Labels(sorted), ChainLiterally(in_order)) << "round " << round;
    ASSERT_EQ(Labels(colliding), Labels(sorted)) << "round " << round;
    // Chaining has to move the sub-net ranks together with the places, so they are checked
    // separately from the labels.
    ExpectRanksFindTheNets(sorted);
  }
}

}  // namespace
