/*
 * Checks the pin sort and the chaining of branch segments in two ways: on small tables with the
 * expected order written out, and on random tables against slow, literal versions of the same
 * rules. Pins are written as short text structs and turned into a PinTable; the step under test
 * rearranges it in place, and the labels read back row by row are compared with the expected ones.
 * The ranks and pin hashes kept beside the records are checked after sorting and after chaining,
 * since they have to move with their rows.
 */
#include "ordering/order_pins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ordering/coordinate.h"
#include "platform/disk_fake.h"
#include "platform/host_fake.h"
#include "settings/byte_order.h"
#include "settings/natural_compare.h"

namespace {

// A pin for the tests; its label goes into IDENT, which ordering never reads.
// Empty texts are stored as absent.
struct Pin {
  std::string label;
  std::string subnet{};
  std::string branch_index{};
  std::string page{};
  std::string x{};
  std::string y{};
};

// Records go in by the order of the vector, so a pin's index is its line, which is what decides
// full ties. The ranks and hashes are not filled here; the sort under test has to do that.
PinTable MakeTable(const std::vector<Pin>& pins) {
  PinTable table;
  for (std::size_t i = 0; i < pins.size(); ++i) {
    const Pin& pin = pins[i];
    PinRecord record;
    record.values[IDENT] = AddText(table, pin.label);
    record.values[SUBNET] = AddText(table, pin.subnet);
    record.values[BRANCHINDEX] = AddText(table, pin.branch_index);
    record.values[PAGE] = AddText(table, pin.page);
    record.values[LOC_X] = AddText(table, pin.x);
    record.values[LOC_Y] = AddText(table, pin.y);
    table.records.push_back(record);
  }
  return table;
}

// The SUBNET ranks the ordering keeps tell neighbours of one net exactly as
// their texts do and mark the pins without one, and the pin hashes it keeps
// are their records'.
void ExpectRanksFindTheNets(const PinTable& table) {
  // A failed ASSERT returns from this helper only, not from the calling test. It is needed before
  // the loop, which indexes the ranks by record number.
  ASSERT_EQ(table.subnet_ranks.size(), table.records.size());
  for (std::size_t k = 0; k < table.records.size(); ++k) {
    const std::string_view subnet = Value(table, RecordAt(table, k), SUBNET);
    EXPECT_EQ(table.subnet_ranks[k] == kNoNetRank, subnet.empty()) << k;
    if (k == 0) continue;
    const bool same_text = subnet == Value(table, RecordAt(table, k - 1), SUBNET);
    // Only neighbouring rows are compared, so the ranks need not be consecutive numbers. Two
    // neighbours without a SUBNET count as the same text and must share kNoNetRank.
    EXPECT_EQ(table.subnet_ranks[k] == table.subnet_ranks[k - 1], same_text) << k;
  }
  ASSERT_EQ(table.pin_hashes.size(), table.records.size());
  for (std::size_t k = 0; k < table.records.size(); ++k) {
    // The hash is computed again from the record now standing in row k, so a hash left behind when
    // its record moved shows up as a difference.
    EXPECT_EQ(table.pin_hashes[k], PinHash(table, RecordAt(table, k))) << k;
  }
}

std::vector<std::string> Labels(const PinTable& table) {
  std::vector<std::string> labels;
  for (std::size_t k = 0; k < table.records.size(); ++k) {
    labels.emplace_back(Value(table, RecordAt(table, k), IDENT));
  }
  return labels;
}

// The name also becomes the test's name, so it has to be unique within its suite and made of
// letters, digits and underscores.
struct SortCase {
  const char* name;
  std::vector<Pin> pins;
  std::vector<std::string> expected;
};

// Found by GoogleTest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const SortCase& c, std::ostream* out) { *out << c.name; }

class SortKeys : public testing::TestWithParam<SortCase> {};

TEST_P(SortKeys, DecideTheOrder) {
  for (auto sort : {&SortPins, &SortPinsByComparing}) {
    // Each sort rearranges its table in place, so each needs a fresh one; otherwise the second
    // would start from sorted rows.
    PinTable table = MakeTable(GetParam().pins);
    sort(table);
    EXPECT_EQ(Labels(table), GetParam().expected);
    ExpectRanksFindTheNets(table);
  }

  // The same from the SUBNET ids an earlier stage kept, with a text among
  // them that no pin has any more; the sort uses them up.
  PinTable kept = MakeTable(GetParam().pins);
  ColumnTextIds& ids = kept.subnet_ids;
  ids.ids = TextIds(kept, SUBNET, ids.texts);
  ids.texts.insert(ids.texts.begin(), "N5");
  // The insertion moved the existing texts up by one, so the text that id 0 stood for is now at
  // index 1. Without this step the ids would name the wrong texts.
  for (std::uint32_t& id : ids.ids) ++id;
  SortPins(kept);
  EXPECT_EQ(Labels(kept), GetParam().expected);
  EXPECT_TRUE(kept.subnet_ids.ids.empty());
}

// Fields left off the end of a pin are empty. In the cases named "Before", the lower key points
// the other way, so only the higher one can give the expected order: in XBeforeY, y descending
// alone would put a (9) ahead of b (0), but x puts b (1) ahead of a (2). In the case of ties, "1",
// "1.0" and "1e0" all read as 1, so the rows stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Tables, SortKeys,
    testing::Values(
        SortCase{"SubnetInNaturalOrder",
                 {{"a", "N10"}, {"b", "N2"}, {"c", "N1"}, {"d", ""}, {"e", ""}},
                 {"d", "e", "c", "b", "a"}},
        SortCase{"SubnetBeforeBranchIndex", {{"a", "S2", "1"}, {"b", "S1", "9"}}, {"b", "a"}},
        SortCase{"BranchIndexBeforePage",
                 {{"a", "S", "2", "1"}, {"b", "S", "10", "0"}, {"c", "S", "2", "0"}},
                 {"c", "a", "b"}},
        SortCase{"Sheets2And10", {{"a", "S", "", "10"}, {"b", "S", "", "2"}}, {"b", "a"}},
        SortCase{
            "PageBeforePosition", {{"a", "S", "", "2", "0"}, {"b", "S", "", "1", "9"}}, {"b", "a"}},
        SortCase{"XAsNumberNotText",
                 {{"a", "S", "", "1", "10"}, {"b", "S", "", "1", "9.5"}},
                 {"b", "a"}},
        SortCase{
            "XBeforeY", {{"a", "S", "", "", "2", "9"}, {"b", "S", "", "", "1", "0"}}, {"b", "a"}},
        SortCase{"YDescending",
                 {{"a", "S", "", "", "3", "5"}, {"b", "S", "", "", "3", "20"}},
                 {"b", "a"}},
        SortCase{"NoNumberAndAbsentAreZero",
                 {{"a", "S", "", "", "0.5"},
                  {"b", "S", "", "", "abc"},
                  {"c", "S", "", "", ""},
                  {"d", "S", "", "", "-1"}},
                 {"d", "b", "c", "a"}},
        SortCase{"TiesInTheOrderOfTheLines",
                 {{"a", "S", "", "", "1", "1"},
                  {"b", "S", "", "", "1.0", "1"},
                  {"c", "S", "", "", "1", "1e0"}},
                 {"a", "b", "c"}},
        SortCase{
            "InfiniteCoordinatesStillOrder",
            {{"a", "S", "", "", "1e999"}, {"b", "S", "", "", "-1e999"}, {"c", "S", "", "", "nan"}},
            {"b", "c", "a"}}),
    [](const testing::TestParamInfo<SortCase>& param) { return std::string(param.param.name); });

// A branch-block pin: label, SUBNET, SYMHANDLE, PINNO (empty is absent).
struct BranchPin {
  std::string label;
  std::string subnet;
  // Decides together with pinno whether two segment ends meet; both have to agree byte for byte,
  // so h1 with pin 1 meets neither h1 with pin 2 nor H1 with pin 1.
  std::string symhandle;
  std::string pinno;
};

// No sort has run on such a table, so chaining it has to manage without kept ranks and hashes.
PinTable MakeBranchTable(const std::vector<BranchPin>& pins) {
  PinTable table;
  for (std::size_t i = 0; i < pins.size(); ++i) {
    PinRecord record;
    record.values[IDENT] = AddText(table, pins[i].label);
    record.values[SUBNET] = AddText(table, pins[i].subnet);
    record.values[SYMHANDLE] = AddText(table, pins[i].symhandle);
    record.values[PINNO] = AddText(table, pins[i].pinno);
    table.records.push_back(record);
  }
  return table;
}

struct ChainCase {
  const char* name;
  std::vector<BranchPin> pins;  // in sorted order
  std::vector<std::string> expected;
};

void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class Chaining : public testing::TestWithParam<ChainCase> {};

TEST_P(Chaining, JoinsEndPinToStartPin) {
  PinTable table = MakeBranchTable(GetParam().pins);
  ChainBranchSegments(table);
  EXPECT_EQ(Labels(table), GetParam().expected);
}

// RescanAfterEachJoin, traced: the chain starts as A B and ends at h2. *2 starts at h4 and is
// passed over, then *3 starts at h2 and is appended, which moves the end to h4. Only a new scan
// from the smallest key finds that *2 fits now, giving A B C D E F. Going on from *3 instead would
// leave E F as a chain of its own.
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
        ChainCase{"OnlyTheFirstRunIsRearranged",
                  {{"X", "N0", "h0", "1"},
                   {"A", "*1", "h1", "1"},
                   {"B", "*1", "h2", "1"},
                   {"C", "*2", "h9", "1"},
                   {"D", "*2", "h1", "1"},
                   {"Y", "N5", "h9", "1"},
                   {"Z", "*0", "h1", "1"}},
                  {"X", "C", "D", "A", "B", "Y", "Z"}},
        ChainCase{"AbsentSubnetIsNoBranchPin",
                  {{"X", "", "h0", "1"}, {"A", "*2", "h1", "1"}, {"B", "*1", "h1", "1"}},
                  {"X", "B", "A"}},
        ChainCase{"NoBranchPins", {{"X", "N2", "", ""}, {"Y", "N1", "", ""}}, {"X", "Y"}}),
    [](const testing::TestParamInfo<ChainCase>& param) { return std::string(param.param.name); });

// The chaining exactly as written down: scan the remaining segments in key
// order and start again after every join.
std::vector<std::string> ChainLiterally(const std::vector<BranchPin>& pins) {
  // Sets both the segment that starts a chain and the order of the scan. Byte order differs from
  // the natural order of the sort: "*10" comes before "*9", because '1' is below '9'.
  auto byte_less = [](const std::string& a, const std::string& b) {
    return CompareByteOrder(a, b) < 0;
  };
  std::map<std::string, std::vector<BranchPin>, decltype(byte_less)> segments(byte_less);
  // rfind with position 0 tests the first character only, and an empty text gives npos, so a pin
  // without a SUBNET is no branch pin. With no branch pin at all, start reaches pins.size() and
  // all rows are copied unchanged below.
  std::size_t start = 0;
  while (start < pins.size() && pins[start].subnet.rfind('*', 0) != 0) ++start;
  std::size_t end = start;
  while (end < pins.size() && pins[end].subnet.rfind('*', 0) == 0) {
    // Rows of one SUBNET gather in one segment in row order, even when others of the run stand
    // between them. A segment is created together with its first pin, so front() and back() below
    // are valid.
    segments[pins[end].subnet].push_back(pins[end]);
    ++end;
  }
  // Two empty texts are equal, so pins that lack both handle and number match each other.
  auto match = [](const BranchPin& a, const BranchPin& b) {
    return a.symhandle == b.symhandle && a.pinno == b.pinno;
  };
  std::vector<BranchPin> laid_down;
  while (!segments.empty()) {
    std::vector<BranchPin> chain = segments.begin()->second;
    segments.erase(segments.begin());
    // There is no step in the loop header: a miss advances the iterator and a join removes a
    // segment, so the loop ends.
    for (auto it = segments.begin(); it != segments.end();) {
      std::vector<BranchPin>& candidate = it->second;
      // The append is tried first, so a segment that fits both ends goes to the back: a chain from
      // h1 to h2 and a candidate from h2 to h1 give A B C D.
      if (match(candidate.front(), chain.back())) {
        chain.insert(chain.end(), candidate.begin(), candidate.end());
      } else if (match(chain.front(), candidate.back())) {
        chain.insert(chain.begin(), candidate.begin(), candidate.end());
      } else {
        ++it;
        continue;
      }
      // The candidate reference dies with this erase, so its pins must have been copied before.
      // The iterator is invalid too, and is set back to the smallest key, because the new end may
      // fit a segment already passed over.
      segments.erase(it);
      it = segments.begin();
    }
    // Reached when no remaining segment fits either end; the next chain starts from the smallest
    // key left.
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
  // "*9" and "*10" sort differently by bytes and by number, "*A" and "*a" differ only in case, and
  // "*" has nothing after the star.
  const std::vector<std::string> subnets = {"*1", "*2", "*3", "*9", "*10", "*A", "*a", "*"};
  // In ASCII, ")" is the byte just below "*" and "+" the one just above, so these nets border the
  // branch pins closely on both sides.
  const std::vector<std::string> others = {"N0", "N1", "N2", "", "#1", ")", "+", "1"};
  for (int round = 0; round < 500; ++round) {
    std::vector<BranchPin> pins;
    int count = 1 + pick(24);
    for (int i = 0; i < count; ++i) {
      // Few handles and pin numbers, so that ends match often.
      // Now and then a net that sorts before or after the branch pins.
      std::string subnet = pick(10) == 0 ? others[pick(8)] : subnets[pick(8)];
      // The label is the row number, so no two pins look alike in the result. Four handles and
      // three pin numbers, counting the empty ones, allow only 12 different ends.
      pins.push_back({std::to_string(i), subnet,
                      pick(5) == 0 ? "" : std::string("h").append(std::to_string(pick(3))),
                      pick(4) == 0 ? "" : std::to_string(pick(2))});
    }
    PinTable table = MakeBranchTable(pins);
    ChainBranchSegments(table);
    ASSERT_EQ(Labels(table), ChainLiterally(pins)) << "round " << round;

    // After the sort, chaining from the ranks it kept chains as from the
    // texts, and the ranks move with their places.
    PinTable ranked = MakeBranchTable(pins);
    SortPins(ranked);
    // Both copies are taken after the sort and before any chaining, so the three tables start with
    // the same rows.
    PinTable unranked = ranked;
    unranked.subnet_ranks.clear();
    // Pin hashes that all agree: the ends are told apart by their texts alone.
    PinTable colliding = ranked;
    std::fill(colliding.pin_hashes.begin(), colliding.pin_hashes.end(), 0u);
    ChainBranchSegments(ranked);
    ChainBranchSegments(unranked);
    ChainBranchSegments(colliding);
    // The tables are compared with each other and not with ChainLiterally(pins), because pins
    // still has the drawn order while these were sorted first.
    ASSERT_EQ(Labels(ranked), Labels(unranked)) << "round " << round;
    ASSERT_EQ(Labels(colliding), Labels(ranked)) << "round " << round;
    ExpectRanksFindTheNets(ranked);
  }
}

// Large random tables sort as the order says, compared key by key: groups
// of one sub-net, branch index and sheet ordered by their coordinates.
TEST(SortPinsAtScale, GivesTheOrderOfTheKeys) {
  std::mt19937 random(99);
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  // Nine texts but seven values: "1" and "1.0" tie, and "" and "x" are both 0. As text "2e1" would
  // stand before "7.5", but as the number 20 it comes last.
  const char* coordinates[] = {"1", "2", "10", "1.0", "-3", "", "x", "2e1", "7.5"};
  for (int round = 0; round < 20; ++round) {
    std::vector<Pin> pins;
    const int count = 1 + pick(3000);
    for (int i = 0; i < count; ++i) {
      pins.push_back({std::to_string(i),
                      pick(10) ? std::string("N").append(std::to_string(pick(40))) : "",
                      pick(3) ? "" : std::to_string(pick(4)), std::to_string(1 + pick(5)),
                      coordinates[pick(9)], coordinates[pick(9)]});
    }
    // The order as written, on the texts themselves.
    std::vector<int> expected(pins.size());
    std::iota(expected.begin(), expected.end(), 0);
    // Different texts with equal keys are told apart by their bytes. Without that they would count
    // as equal here, and the rows of two nets could end up mixed.
    auto text_before = [](const std::string& a, const std::string& b, TextSortKey key) {
      std::string ka;
      std::string kb;
      key(a, ka);
      key(b, kb);
      return ka != kb ? ka < kb : a < b;
    };
    // The indexes start in ascending order and the sort is stable, so pins equal under all five
    // keys keep the order of their lines.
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
      // ParseCoordinate never gives NaN, so this stays a valid ordering for std::stable_sort; a
      // NaN would compare as neither before nor after any number.
      if (ax != bx) return ax < bx;
      return ParseCoordinate(a.y) > ParseCoordinate(b.y);
    });
    std::vector<std::string> labels;
    for (int i : expected) labels.push_back(std::to_string(i));

    // Ranks packed into one number and sorted by their bits, and compared.
    for (auto sort : {&SortPins, &SortPinsByComparing}) {
      PinTable table = MakeTable(pins);
      sort(table);
      ASSERT_EQ(Labels(table), labels) << "round " << round;
      ExpectRanksFindTheNets(table);
    }
  }
}

TEST(OrderPins, SortsThenChainsInByteOrder) {
  // Sorting gives y, x, m, n; chaining then rearranges the two branch rows and leaves the N rows
  // behind them alone.
  PinTable pins = MakeTable({{"n", "N1"}, {"x", "*10"}, {"y", "*9"}, {"m", "N0"}});
  OrderPins(pins);
  // The sort puts *9 before *10; the chains start in byte order, with *10.
  EXPECT_EQ(Labels(pins), (std::vector<std::string>{"x", "y", "m", "n"}));
  ExpectRanksFindTheNets(pins);

  // An empty table has no first row and no branch run, and both steps have to accept that.
  pins = PinTable{};
  OrderPins(pins);
  EXPECT_TRUE(pins.records.empty());
}

}  // namespace
