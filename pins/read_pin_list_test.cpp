#include "pins/read_pin_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pins/loading_test_support.h"
#include "platform/disk_fake.h"

namespace {

class ReadPinListTest : public LoadingTest {};

TEST_P(ReadPinListTest, SkipsHeaderLines) {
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

TEST_P(ReadPinListTest, SkipsEmptyLinesAndConnectorRowsButLoadsBlankRows) {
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

TEST_P(ReadPinListTest, UnmappedAndMissingValuesAreAbsent) {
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
TEST_P(ReadPinListTest, LongValuesAreLoadedWhole) {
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

TEST_P(ReadPinListTest, GrowsByAThousandOnlyForStoredPins) {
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

TEST_P(ReadPinListTest, ReportsATableThatCannotBeAllocated) {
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

TEST_P(ReadPinListTest, AReadErrorIsAFailureNotTheEndOfTheList) {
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

TEST_P(ReadPinListTest, APinListThatCannotBeOpenedIsNotRead) {
  EXPECT_EQ(LoadList(disk, profile, GetParam()).read, ReadOutcome::kCannotOpen);
}

// Every record, value by value.
std::string Describe(const PinTable& table) {
  std::string text;
  for (const PinRecord& record : table.records) {
    for (int column = 0; column < kRequiredColumnCount; ++column) {
      text += std::string(Value(table, record, static_cast<RequiredColumn>(column))) + "|";
    }
    text += "\n";
  }
  return text;
}

// Random lists with blank and connector rows, long lines, and now and then
// a Ctrl-Z that ends the file in either half: read in two halves, they load
// as read in one go.
TEST(ReadPinListHalvesTest, HalvesLoadAsTheWholeFile) {
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    std::string content;
    for (int row = 0, rows = static_cast<int>(random() % 80); row < rows; ++row) {
      switch (random() % 12) {
        case 0:
          content += "\r\n";
          break;
        case 1:
          content += Row("C", "S", "NXTO");
          break;
        case 2:
          content += Row("L", std::string(random() % 2 ? 2100 : 70000, 'x'));
          break;
        case 3:
          content += random() % 4 ? Row("", "") : "\x1a";
          break;
        default:
          content += Row(std::string("W").append(std::to_string(random() % 50)),
                         std::string("S").append(std::to_string(row)));
      }
    }
    SCOPED_TRACE(content);
    std::string loaded[2];
    for (int halves = 0; halves < 2; ++halves) {
      FakeDisk disk;
      SettingsProfile profile = MakeDefaultProfile();
      profile.header.lines = {"h"};
      disk.files[kInput] = content;
      Loaded list = LoadList(disk, profile, halves ? 1 : std::int64_t{1} << 40);
      loaded[halves] = list.failure.empty() ? Describe(list.pins) : list.failure;
    }
    EXPECT_EQ(loaded[1], loaded[0]);
  }
}

// The table holds what a joined copy of the list, cut as loading and writing
// cut a line, would give: each row's required values from the line without
// its end, and its shown values from the whole line. Rows are joined by codes
// and listed sub-nets, and some have quotes their tokens do not account for
// (after a lead byte, a stray one, one in a code's sub-net or between the
// first row's tokens), which moves their values once rebuilt.
INSTANTIATE_TEST_SUITE_P(WholeOrHalves, ReadPinListTest,
                         ::testing::Values(std::int64_t{4} << 20, std::int64_t{1}));

}  // namespace
