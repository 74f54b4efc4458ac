#include "pins/merge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "platform/disk_fake.h"
#include "platform/host_fake.h"
#include "report/message.h"

using enum RequiredColumn;

namespace {

// One pin: its SUBNET and SENBAN; an empty text is stored as absent.
struct Pin {
  std::string subnet;
  std::string senban;
};

class MergeTest : public testing::Test {
 protected:
  void Load(const std::vector<Pin>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      PinRecord record;
      record.values[SUBNET] = AddText(pins, list[i].subnet);
      record.values[SENBAN] = AddText(pins, list[i].senban);
      record.values[PINNO] = AddText(pins, std::string("P").append(std::to_string(i)));
      pins.records.push_back(record);
    }
  }

  // The SUBNET of each pin; the merge leaves the pins in the order they were loaded.
  std::vector<std::string> SubnetsInTableOrder() {
    std::vector<std::string> subnets;
    for (const PinRecord& record : pins.records) {
      subnets.emplace_back(Value(pins, record, SUBNET));
    }
    return subnets;
  }

  std::string TableMessage(std::string_view pattern, int capacity) {
    return std::string(pattern).replace(
        pattern.find("%d x %d"), 7,
        std::to_string(capacity) + " x " + std::to_string(sizeof(LoneSubnet)));
  }

  FakeDisk disk;
  FakeHost host;
  Reporter reporter{disk, host, "/in/FROMTO.LOG"};
  PinTable pins;
};

struct MergeCase {
  const char* name;
  std::vector<Pin> pins;
  std::vector<std::string> expected;  // SUBNET of each pin afterwards
  std::vector<std::uint32_t> joined;  // the pins joined to others
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

class MergeCases : public MergeTest, public testing::WithParamInterface<MergeCase> {};

TEST_P(MergeCases, JoinsLoneSubnetsOfOneWireNumber) {
  Load(GetParam().pins);
  const MergedSubnets merged = MergeNetsByWireNumber(reporter, pins);
  EXPECT_FALSE(merged.stop);
  EXPECT_EQ(SubnetsInTableOrder(), GetParam().expected);
  EXPECT_EQ(merged.joined, GetParam().joined);
  EXPECT_TRUE(host.messages.empty());
  // The SUBNET ids for the sort name each pin's SUBNET as it now is, and
  // equal ids stand for equal texts only.
  const ColumnTextIds& ids = merged.ids;
  ASSERT_EQ(ids.ids.size(), pins.records.size());
  for (std::size_t i = 0; i < ids.ids.size(); ++i) {
    EXPECT_EQ(Text(pins, ids.texts.at(ids.ids[i])), Value(pins, pins.records[i], SUBNET)) << i;
  }
  for (std::size_t a = 0; a < ids.texts.size(); ++a) {
    for (std::size_t b = a + 1; b < ids.texts.size(); ++b) {
      EXPECT_NE(Text(pins, ids.texts[a]), Text(pins, ids.texts[b]));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MergeCases,
    testing::Values(
        MergeCase{
            "FirstInByteOrderGivesTheName", {{"N2", "101"}, {"N1", "101"}}, {"N1", "N1"}, {0, 1}},
        MergeCase{"NetOfTwoPinsTakesNoLoneSubnet",
                  {{"S9", "101"}, {"S3", "101"}, {"S3", "101"}},
                  {"S9", "S3", "S3"},
                  {}},
        MergeCase{"OnlyEqualWireNumbersJoin",
                  {{"A", "5"}, {"C", "7"}, {"B", "5"}},
                  {"A", "C", "A"},
                  {0, 2}},
        MergeCase{"ByteOrderNotNaturalOrder", {{"N9", "7"}, {"N10", "7"}}, {"N10", "N10"}, {0, 1}},
        MergeCase{"NoWireNumberJoinsNothing",
                  {{"L2", ""}, {"L3", "7"}, {"L1", ""}, {"L4", "7"}, {"L0", ""}},
                  {"L2", "L3", "L1", "L3", "L0"},
                  {1, 3}},
        // The first in byte order would otherwise name the run of "7".
        MergeCase{
            "NoWireNumberNamesNoRun", {{"B", "7"}, {"A", ""}, {"C", "7"}}, {"B", "A", "B"}, {0, 2}},
        // K1, K2 and F7 without a wire number, net D of M1 and M2 with one.
        MergeCase{"LonePinsWithoutWireNumberBesideANet",
                  {{"A", ""}, {"B", ""}, {"C", ""}, {"D", "W9"}, {"D", "W9"}},
                  {"A", "B", "C", "D", "D"},
                  {}},
        MergeCase{"CaseAndTrailingSpaceCount",
                  {{"A", "W1"}, {"B", "w1"}, {"C", "W1 "}},
                  {"A", "B", "C"},
                  {}},
        MergeCase{"SinglePinChangesNothing", {{"S1", "1"}}, {"S1"}, {}},
        MergeCase{"OneSharedSubnetHasNoLoneOne", {{"S1", "1"}, {"S1", "2"}}, {"S1", "S1"}, {}},
        // A pin without a sub-net is in no net: it neither names a run nor joins one.
        MergeCase{"AbsentSubnetIsNoLoneSubnet",
                  {{"S5", "3"}, {"", "3"}, {"S6", "3"}},
                  {"S5", "", "S5"},
                  {0, 2}},
        MergeCase{"UpperCaseBeforeLowerCase", {{"n1", "4"}, {"N2", "4"}}, {"N2", "N2"}, {0, 1}},
        // Names and wire numbers alike in their first eight bytes.
        MergeCase{"LongTextsAlikeAtTheStart",
                  {{"SUBNET-0002", "WIRE-0001-B"},
                   {"SUBNET-0003", "WIRE-0001-A"},
                   {"SUBNET-0001", "WIRE-0001-B"},
                   {"SUBNET-0000", "WIRE-0001-A"}},
                  {"SUBNET-0001", "SUBNET-0000", "SUBNET-0001", "SUBNET-0000"},
                  {0, 1, 2, 3}},
        // Wire numbers alike in their first eight bytes, one no longer than that.
        MergeCase{"WireNumbersOfOneHeadAndOtherLengths",
                  {{"A", "WIRE0001"},
                   {"B", "WIRE0001X"},
                   {"C", "WIRE0001"},
                   {"D", std::string("WIRE\0", 5)},
                   {"E", "WIRE0001X"},
                   {"F", "WIRE"}},
                  {"A", "B", "A", "D", "B", "F"},
                  {0, 1, 2, 4}},
        MergeCase{"ThreeJoinUnderOne",
                  {{"S7", "8"}, {"S5", "8"}, {"S6", "8"}, {"S4", "9"}},
                  {"S5", "S5", "S5", "S4"},
                  {0, 1, 2}}),
    [](const testing::TestParamInfo<MergeCase>& param) { return std::string(param.param.name); });

TEST_F(MergeTest, LeavesThePinsInTheirPlaces) {
  Load({{"n1", "1"}, {"N9", "2"}, {"N10", "3"}, {"", "4"}, {"N9", "5"}});
  EXPECT_FALSE(MergeNetsByWireNumber(reporter, pins).stop);
  EXPECT_EQ(SubnetsInTableOrder(), (std::vector<std::string>{"n1", "N9", "N10", "", "N9"}));
}

// Records the capacities asked for; fails those at or above `fail_from`.
std::vector<std::int64_t> requested;
std::int64_t fail_from = 0;
bool RecordingFault(std::int64_t capacity) {
  requested.push_back(capacity);
  return fail_from != 0 && capacity >= fail_from;
}

// 1001 lone sub-nets of one wire number, loaded in reverse name order.
std::vector<Pin> ThousandAndOneLoneSubnets() {
  std::vector<Pin> pins;
  for (int i = 1000; i >= 0; --i)
    pins.push_back({std::string("S").append(std::to_string(10000 + i)), "77"});
  return pins;
}

TEST_F(MergeTest, TheThousandAndFirstLoneSubnetGrowsTheTable) {
  requested.clear();
  fail_from = 0;
  Load(ThousandAndOneLoneSubnets());
  EXPECT_FALSE(MergeNetsByWireNumber(reporter, pins, RecordingFault).stop);
  EXPECT_EQ(requested, (std::vector<std::int64_t>{1000, 2000}));
  for (const std::string& subnet : SubnetsInTableOrder()) EXPECT_EQ(subnet, "S10000");
}

TEST_F(MergeTest, TableThatCannotBeCreatedLeavesThePinsUntouched) {
  requested.clear();
  fail_from = 1000;
  Load({{"N2", "101"}, {"N1", "101"}});
  // Reported, and the run goes on unmerged, with the ids of the texts as read.
  const MergedSubnets merged = MergeNetsByWireNumber(reporter, pins, RecordingFault);
  EXPECT_FALSE(merged.stop);
  EXPECT_EQ(merged.ids.ids.size(), 2u);
  EXPECT_EQ(SubnetsInTableOrder(), (std::vector<std::string>{"N2", "N1"}));
  const std::string message = TableMessage(kCallocFailed, 1000);
  EXPECT_EQ(host.messages, std::vector<std::string>{message});
  // The report file has the message with its line end as CR LF.
  EXPECT_EQ(disk.files[reporter.report_file_path], message.substr(0, message.size() - 1) + "\r\n");
}

TEST_F(MergeTest, AReportThatCannotBeWrittenStopsTheRun) {
  requested.clear();
  fail_from = 1000;
  disk.fail = [](DiskOp op, const std::string&) { return op == DiskOp::kOpenWrite; };
  Load({{"N2", "101"}, {"N1", "101"}});
  EXPECT_TRUE(MergeNetsByWireNumber(reporter, pins, RecordingFault).stop);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(host.standard_error.empty());
}

TEST_F(MergeTest, TableThatCannotGrowLeavesThePinsUnmerged) {
  requested.clear();
  fail_from = 2000;
  Load(ThousandAndOneLoneSubnets());
  EXPECT_FALSE(MergeNetsByWireNumber(reporter, pins, RecordingFault).stop);
  std::vector<std::string> subnets = SubnetsInTableOrder();
  ASSERT_EQ(subnets.size(), 1001u);
  for (int i = 0; i <= 1000; ++i)
    EXPECT_EQ(subnets[i], std::string("S").append(std::to_string(11000 - i)));
  EXPECT_EQ(host.messages, std::vector<std::string>{TableMessage(kReallocFailed, 2000)});
}

}  // namespace
