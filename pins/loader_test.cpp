#include "pins/loader.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <string>
#include <vector>

#include "pins/column_map.h"
#include "pins/pin_test_support.h"
#include "platform/disk_fake.h"
#include "platform/host_fake.h"
#include "run/message.h"

namespace {

const std::string kInput = "/in/pins.txt";

// A row of the default input columns: SENBAN, PAGE, SUBNET, ..., IDENT (7), ..., SYMBOL (11).
std::string Row(const std::string& senban, const std::string& subnet, const std::string& ident = "",
                const std::string& eol = "\n") {
  std::vector<std::string> values = {senban, "1",   subnet, "10", "20", "H",
                                     "1",    ident, "",     "",   "",   "SYM"};
  std::string row;
  for (const std::string& value : values) row += "\"" + value + "\"\t";
  row.pop_back();
  return row + eol;
}

// Every case is loaded read in one go and read in two halves on two threads.
class LoadPinsTest : public ::testing::TestWithParam<std::int64_t> {
 protected:
  LoadPinsTest() {
    run.stretch_bytes = GetParam();
    run.input_path = kInput;
    run.report_file_path = "/in/FROMTO.LOG";
    run.profile = MakeDefaultProfile();
    run.profile->header.has_title_row = false;
    run.profile->header.lines.clear();
  }
  bool Load(const std::string& content, TableFault fault = nullptr) {
    disk.files[kInput] = content;
    EXPECT_TRUE(MapColumns(run, "DEDODERA"));
    return LoadPins(run, fault);
  }
  std::string_view At(int pin, RequiredColumn column) {
    return Value(run.pins, run.pins.records.at(pin), column);
  }
  std::vector<std::string> Senbans() {
    std::vector<std::string> senbans;
    for (const PinRecord& record : run.pins.records) {
      senbans.emplace_back(Value(run.pins, record, SENBAN));
    }
    return senbans;
  }

  FakeDisk disk;
  FakeHost host;
  ::Run run{disk, host};
};

TEST_P(LoadPinsTest, SkipsHeaderLinesAndKeepsRawLineOffsets) {
  run.profile->header.lines = {"h1", "h2"};
  run.profile->header.has_title_row = true;
  std::string head = "h1\r\nh2\n\"T\"\r\n";
  std::string first = Row("W1", "S1", "", "\r\n");
  std::string second = Row("W2", "S1");
  ASSERT_TRUE(Load(head + first + second + Row("W3", "S2", "", "")));
  EXPECT_EQ(Senbans(), (std::vector<std::string>{"W1", "W2", "W3"}));
  ASSERT_EQ(run.pins.records.size(), 3u);
  EXPECT_EQ(run.pins.records[0].line_offset, static_cast<std::int64_t>(head.size()));
  EXPECT_EQ(run.pins.records[1].line_offset, static_cast<std::int64_t>(head.size() + first.size()));
  EXPECT_EQ(run.pins.records[2].line_offset,
            static_cast<std::int64_t>(head.size() + first.size() + second.size()));
  // Neither line end stays in the last value.
  EXPECT_EQ(At(0, SUBNET), "S1");
  EXPECT_EQ(Value(run.pins, run.pins.records[0], BRANCHINDEX), "");
  EXPECT_TRUE(host.messages.empty());
}

TEST_P(LoadPinsTest, SkipsEmptyLinesAndConnectorRowsButLoadsBlankRows) {
  std::string content = "\n\r\n" + Row("A", "S1", "NXFR") + Row("B", "S1", "nxfr") +
                        Row("C", "S1", "NXFRP") + Row("D", "S1", "NXFR ") + Row("E", "S1", "NXTO") +
                        "\n" + " \n" + Row("F", "S2");
  ASSERT_TRUE(Load(content));
  EXPECT_EQ(Senbans(), (std::vector<std::string>{"B", "D", "", "F"}));
  EXPECT_EQ(At(1, IDENT), "NXFR ");
  for (int column = 0; column < kRequiredColumnCount; ++column) {
    EXPECT_EQ(run.pins.records[2].values[column].at, 0u);  // the blank row: all absent
  }
  EXPECT_EQ(run.pins.records[3].line_offset,
            static_cast<std::int64_t>(content.size() - Row("F", "S2").size()));
}

TEST_P(LoadPinsTest, UnmappedAndMissingValuesAreAbsent) {
  // Without IDENT, connector rows are ordinary pins.
  run.profile->input_columns = MakeColumnList({"SENBAN", "PAGE", "SUBNET"});
  ASSERT_TRUE(Load("\"W1\"\t\"P1\"\n\"W2\"\t\"\"\t\"S\"\t\"NXFR\"\n"));
  ASSERT_EQ(run.pins.records.size(), 2u);
  EXPECT_EQ(At(0, PAGE), "P1");
  EXPECT_EQ(run.pins.records[0].values[SUBNET].at, 0u);
  EXPECT_EQ(run.pins.records[1].values[PAGE].at, 0u);
  EXPECT_EQ(run.pins.records[1].values[IDENT].at, 0u);
}

// Lines are read whole: a long value comes out whole, first in its row or
// later, and the rows after it keep their offsets. Around 64 KiB the pool
// keeps a text's length in 16 or in 32 bits.
TEST_P(LoadPinsTest, LongValuesAreLoadedWhole) {
  for (std::size_t length : {2047, 2048, 65534, 65535, 65536, 70000}) {
    SCOPED_TRACE(length);
    const std::string value(length, 'x');
    const std::string rows[] = {Row("W0", "S0"), Row(value, "S1"), Row("W2", value, "", "\r\n"),
                                Row("W3", "S3")};
    std::string content;
    std::vector<std::int64_t> offsets;
    for (const std::string& row : rows) {
      offsets.push_back(static_cast<std::int64_t>(content.size()));
      content += row;
    }
    ASSERT_TRUE(Load(content));
    EXPECT_EQ(Senbans(), (std::vector<std::string>{"W0", value, "W2", "W3"}));
    EXPECT_EQ(At(1, SUBNET), "S1");
    EXPECT_EQ(At(2, SUBNET), value);
    EXPECT_EQ(At(2, PAGE), "1");
    EXPECT_EQ(At(2, BRANCHINDEX), "");
    EXPECT_EQ(At(3, SUBNET), "S3");
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      EXPECT_EQ(run.pins.records.at(k).line_offset, offsets[k]) << k;
    }
  }
}

std::string Pins(int count) {
  std::string content;
  for (int i = 0; i < count; ++i) content += Row("W" + std::to_string(i), "S");
  return content;
}

TEST_P(LoadPinsTest, GrowsByAThousandOnlyForStoredPins) {
  // Connector rows and empty lines do not count toward the capacity.
  ASSERT_TRUE(Load(Pins(1000) + Row("X", "S", "NXTO") + "\n"));
  EXPECT_EQ(run.pins.records.size(), 1000u);
  EXPECT_EQ(run.pins.capacity, 1000);

  ASSERT_TRUE(Load(Pins(1001)));
  EXPECT_EQ(run.pins.records.size(), 1001u);
  EXPECT_EQ(run.pins.capacity, 2000);
  EXPECT_EQ(At(1000, SENBAN), "W1000");
  EXPECT_TRUE(host.messages.empty());
}

bool FailAt1000(std::int64_t capacity) { return capacity == 1000; }
bool FailAt3000(std::int64_t capacity) { return capacity == 3000; }

TEST_P(LoadPinsTest, ReportsATableThatCannotBeAllocated) {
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
    host.messages.clear();
    disk.files.erase(run.report_file_path);
    bool loaded = Load(Pins(c.pins), c.fault);
    EXPECT_EQ(loaded, c.message.empty()) << c.pins;
    if (c.message.empty()) continue;
    EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(disk.files[run.report_file_path], OnDisk(c.message));
    EXPECT_TRUE(run.pins.records.empty());
  }
}

TEST_P(LoadPinsTest, ReportsNoValidData) {
  run.profile->header.lines = {"h"};
  const std::string cases[] = {
      "",
      "h\n",
      "h\n\n\r\n" + Row("A", "S", "NXFR") + Row("B", "S", "NXTO", ""),
  };
  for (const std::string& content : cases) {
    host.messages.clear();
    disk.files.erase(run.report_file_path);
    EXPECT_FALSE(Load(content)) << content;
    EXPECT_EQ(host.messages, std::vector<std::string>{std::string(kNoValidData)});
    EXPECT_EQ(disk.files[run.report_file_path], OnDisk(kNoValidData));
    EXPECT_TRUE(run.pins.records.empty());
  }
}

TEST_P(LoadPinsTest, AReadErrorIsAFailureNotTheEndOfTheList) {
  run.profile->header.lines = {"h"};
  // From the first read of the file on, or from a later one after rows were taken.
  for (int failing_read : {1, 2}) {
    int reads = 0;
    disk.fail = [&](DiskOp op, const std::string& path) {
      return op == DiskOp::kRead && path == kInput && ++reads >= failing_read;
    };
    EXPECT_FALSE(Load("h\n" + Pins(3))) << failing_read;
    EXPECT_TRUE(run.pins.records.empty());
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST_P(LoadPinsTest, APinListThatCannotBeOpenedFailsSilently) {
  EXPECT_TRUE(MapColumns(run, "DEDODERA"));
  EXPECT_FALSE(LoadPins(run));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(disk.files.count(run.report_file_path));
}

// Every record, value by value, and its line offset.
std::string Describe(const PinTable& table) {
  std::string text;
  for (const PinRecord& record : table.records) {
    for (int column = 0; column < kRequiredColumnCount; ++column) {
      text += std::string(Value(table, record, static_cast<RequiredColumn>(column))) + "|";
    }
    text += std::to_string(record.line_offset) + "\n";
  }
  return text;
}

// Random lists with blank and connector rows, long lines, and now and then
// a Ctrl-Z that ends the file in either half: read in two halves, they load
// as read in one go.
TEST(LoadPinsHalvesTest, HalvesLoadAsTheWholeFile) {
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
          content += Row("W" + std::to_string(random() % 50), "S" + std::to_string(row));
      }
    }
    SCOPED_TRACE(content);
    std::string loaded[2];
    for (int halves = 0; halves < 2; ++halves) {
      FakeDisk disk;
      FakeHost host;
      ::Run run(disk, host);
      run.stretch_bytes = halves ? 1 : std::int64_t{1} << 40;
      run.input_path = kInput;
      run.report_file_path = "/in/FROMTO.LOG";
      run.profile = MakeDefaultProfile();
      run.profile->header.lines = {"h"};
      disk.files[kInput] = content;
      ASSERT_TRUE(MapColumns(run, "DEDODERA"));
      loaded[halves] = LoadPins(run) ? Describe(run.pins) : "<not loaded>";
    }
    EXPECT_EQ(loaded[1], loaded[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(WholeOrHalves, LoadPinsTest,
                         ::testing::Values(std::int64_t{4} << 20, std::int64_t{1}));

}  // namespace
