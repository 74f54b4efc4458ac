#include "pins/read_pin_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pins/loading_test_support.h"
#include "platform/disk_fake.h"

using enum RequiredColumn;

namespace {

class ReadPinListTest : public LoadingTest {};

TEST_F(ReadPinListTest, SkipsHeaderLines) {
  profile.header.lines = {"h1", "h2"};
  profile.header.has_title_row = true;
  std::string head = "h1\r\nh2\n\"T\"\r\n";
  std::string first = Row("W1", "S1", "", "\r\n");
  std::string second = Row("W2", "S1");
  ASSERT_TRUE(Load(head + first + second + Row("W3", "S2", "", "")));
  EXPECT_EQ(Senbans(), (std::vector<std::string>{"W1", "W2", "W3"}));
  ASSERT_EQ(pins.records.size(), 3u);
  // Neither line end stays in the last value.
  EXPECT_EQ(At(0, SUBNET), "S1");
  EXPECT_EQ(Value(pins, pins.records[0], BRANCHINDEX), "");
}

TEST_F(ReadPinListTest, SkipsEmptyLinesAndConnectorRowsButLoadsBlankRows) {
  std::string content = "\n\r\n" + Row("A", "S1", "NXFR") + Row("B", "S1", "nxfr") +
                        Row("C", "S1", "NXFRP") + Row("D", "S1", "NXFR ") + Row("E", "S1", "NXTO") +
                        "\n" + " \n" + Row("F", "S2");
  ASSERT_TRUE(Load(content));
  EXPECT_EQ(Senbans(), (std::vector<std::string>{"B", "D", "", "F"}));
  EXPECT_EQ(At(1, IDENT), "NXFR ");
  for (int column = 0; column < kRequiredColumnCount; ++column) {
    EXPECT_EQ(pins.records[2].values[column].at, 0u);  // the blank row: all absent
  }
}

TEST_F(ReadPinListTest, UnmappedAndMissingValuesAreAbsent) {
  // Without IDENT, connector rows are ordinary pins.
  profile.input_columns = MakeColumnList({"SENBAN", "PAGE", "SUBNET"});
  ASSERT_TRUE(Load("\"W1\"\t\"P1\"\n\"W2\"\t\"\"\t\"S\"\t\"NXFR\"\n"));
  ASSERT_EQ(pins.records.size(), 2u);
  EXPECT_EQ(At(0, PAGE), "P1");
  EXPECT_EQ(pins.records[0].values[SUBNET].at, 0u);
  EXPECT_EQ(pins.records[1].values[PAGE].at, 0u);
  EXPECT_EQ(pins.records[1].values[IDENT].at, 0u);
}

// Lines are read whole: a long value comes out whole, first in its row or
// later. From 255 bytes on the pool keeps a text's length in 32 bits, not 8.
TEST_F(ReadPinListTest, LongValuesAreLoadedWhole) {
  for (std::size_t length : {254, 255, 256, 2048, 65535, 70000}) {
    SCOPED_TRACE(length);
    const std::string value(length, 'x');
    const std::string rows[] = {Row("W0", "S0"), Row(value, "S1"), Row("W2", value, "", "\r\n"),
                                Row("W3", "S3")};
    std::string content;
    for (const std::string& row : rows) content += row;
    ASSERT_TRUE(Load(content));
    EXPECT_EQ(Senbans(), (std::vector<std::string>{"W0", value, "W2", "W3"}));
    EXPECT_EQ(At(1, SUBNET), "S1");
    EXPECT_EQ(At(2, SUBNET), value);
    EXPECT_EQ(At(2, PAGE), "1");
    EXPECT_EQ(At(2, BRANCHINDEX), "");
    EXPECT_EQ(At(3, SUBNET), "S3");
  }
}

TEST_F(ReadPinListTest, GrowsByAThousandOnlyForStoredPins) {
  // Connector rows and empty lines do not count toward the capacity.
  ASSERT_TRUE(Load(Pins(1000) + Row("X", "S", "NXTO") + "\n"));
  EXPECT_EQ(pins.records.size(), 1000u);
  EXPECT_EQ(pins.capacity, 1000);

  ASSERT_TRUE(Load(Pins(1001)));
  EXPECT_EQ(pins.records.size(), 1001u);
  EXPECT_EQ(pins.capacity, 2000);
  EXPECT_EQ(At(1000, SENBAN), "W1000");
}

bool FailAt1000(std::int64_t capacity) { return capacity == 1000; }
bool FailAt3000(std::int64_t capacity) { return capacity == 3000; }

TEST_F(ReadPinListTest, ReportsATableThatCannotBeAllocated) {
  const std::string record_size = std::to_string(sizeof(PinRecord));
  const struct {
    TableFault fault;
    int pins;
    std::string message;
  } cases[] = {
      {FailAt1000, 1, "calloc failed <1000 x " + record_size + ">\n"},
      {FailAt3000, 2000, ""},
      {FailAt3000, 2001, "realloc failed <3000 x " + record_size + ">\n"},
  };
  for (const auto& c : cases) {
    bool loaded = Load(Pins(c.pins), c.fault);
    EXPECT_EQ(loaded, c.message.empty()) << c.pins;
    EXPECT_EQ(failure, c.message) << c.pins;
    if (!loaded) {
      EXPECT_TRUE(pins.records.empty());
    }
  }
}

TEST_F(ReadPinListTest, AReadErrorIsAFailureNotTheEndOfTheList) {
  profile.header.lines = {"h"};
  // From the first read of the file on, or from a later one after rows were taken.
  for (int failing_read : {1, 2}) {
    int reads = 0;
    disk.fail = [&](DiskOp op, const std::string& path) {
      return op == DiskOp::kRead && path == kInput && ++reads >= failing_read;
    };
    EXPECT_FALSE(Load("h\n" + Pins(3))) << failing_read;
    EXPECT_EQ(read, ReadOutcome::kReadError);
    EXPECT_TRUE(pins.records.empty());
  }
}

TEST_F(ReadPinListTest, APinListThatCannotBeOpenedIsNotRead) {
  EXPECT_EQ(LoadList(disk, profile).read, ReadOutcome::kCannotOpen);
}

// The file's start is kept as it is on disk, line ends and all, for the
// check of how it was saved.
TEST_F(ReadPinListTest, KeepsTheFirstBytesAsTheyAre) {
  const CrossReferenceColumns xref = CrossReferenceColumnsOf(profile).value();
  const KeptColumns kept = KeptColumnsOf(MapColumns(profile), {}, xref);
  std::string long_list;
  while (long_list.size() < 2 * kHeadBytes) long_list += Row("W1", "S1", "", "\r\n");
  for (const std::string& content : {Row("W1", "S1", "", "\r\n"), long_list, std::string()}) {
    disk.files[kInput] = content;
    NotedRows rows;
    ASSERT_EQ(ReadPinList(disk, kInput, kept, rows), ReadOutcome::kRead);
    EXPECT_EQ(rows.head, content.substr(0, kHeadBytes)) << content.size();
  }
}

}  // namespace
