#include "pins/loader.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <string>
#include <vector>

#include "output/writer.h"
#include "pins/column_map.h"
#include "pins/pin_test_support.h"
#include "platform/disk_fake.h"
#include "platform/text_reader.h"
#include "report/message.h"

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

// The pin list at kInput read once, joined and loaded, as a run does it;
// `pins` gets the table, `failure` the message of a table that could not be
// made, and the result says whether the list was read.
struct Loaded {
  ReadOutcome read = ReadOutcome::kCannotOpen;
  PinTable pins;
  std::string failure;
};

Loaded LoadList(Disk& disk, const SettingsProfile& profile, std::int64_t stretch_bytes,
                TableFault fault = nullptr) {
  Loaded loaded;
  const ColumnLayout layout = MapColumns(profile);
  // Without the cross-reference columns every line is copied as it is.
  const CrossReferenceColumns xref =
      CrossReferenceColumnsOf(profile).value_or(CrossReferenceColumns{SIZE_MAX, SIZE_MAX});
  const KeptColumns kept = ColumnsToKeep(profile, layout, xref);
  NotedRows rows;
  loaded.read = ReadPinList(disk, kInput, kept, stretch_bytes, rows, fault);
  if (loaded.read != ReadOutcome::kRead) return loaded;
  JoinedSubnets joined = JoinCrossReferences(rows.coded_rows, rows.separator);
  loaded.pins = LoadPins(std::move(rows), std::move(joined), kept, loaded.failure);
  return loaded;
}

// Every case is loaded read in one go and read in two halves on two threads.
class LoadPinsTest : public ::testing::TestWithParam<std::int64_t> {
 protected:
  LoadPinsTest() {
    profile = MakeDefaultProfile();
    profile.header.has_title_row = false;
    profile.header.lines.clear();
  }
  bool Load(const std::string& content, TableFault fault = nullptr) {
    disk.files[kInput] = content;
    Loaded loaded = LoadList(disk, profile, GetParam(), fault);
    read = loaded.read;
    failure = loaded.failure;
    pins = std::move(loaded.pins);
    return read == ReadOutcome::kRead && failure.empty();
  }
  std::string_view At(int pin, RequiredColumn column) {
    return Value(pins, pins.records.at(pin), column);
  }
  std::vector<std::string> Senbans() {
    std::vector<std::string> senbans;
    for (const PinRecord& record : pins.records) senbans.emplace_back(Value(pins, record, SENBAN));
    return senbans;
  }

  FakeDisk disk;
  SettingsProfile profile;
  ReadOutcome read = ReadOutcome::kCannotOpen;
  std::string failure;
  PinTable pins;
};

TEST_P(LoadPinsTest, SkipsHeaderLines) {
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

TEST_P(LoadPinsTest, SkipsEmptyLinesAndConnectorRowsButLoadsBlankRows) {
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

TEST_P(LoadPinsTest, UnmappedAndMissingValuesAreAbsent) {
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
TEST_P(LoadPinsTest, LongValuesAreLoadedWhole) {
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

std::string Pins(int count) {
  std::string content;
  for (int i = 0; i < count; ++i) content += Row("W" + std::to_string(i), "S");
  return content;
}

TEST_P(LoadPinsTest, GrowsByAThousandOnlyForStoredPins) {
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
    bool loaded = Load(Pins(c.pins), c.fault);
    EXPECT_EQ(loaded, c.message.empty()) << c.pins;
    EXPECT_EQ(failure, c.message) << c.pins;
    if (!loaded) {
      EXPECT_TRUE(pins.records.empty());
    }
  }
}

TEST_P(LoadPinsTest, ReportsNoValidData) {
  profile.header.lines = {"h"};
  const std::string cases[] = {
      "",
      "h\n",
      "h\n\n\r\n" + Row("A", "S", "NXFR") + Row("B", "S", "NXTO", ""),
  };
  for (const std::string& content : cases) {
    EXPECT_FALSE(Load(content)) << content;
    EXPECT_EQ(failure, kNoValidData);
    EXPECT_TRUE(pins.records.empty());
  }
}

TEST_P(LoadPinsTest, AReadErrorIsAFailureNotTheEndOfTheList) {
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

TEST_P(LoadPinsTest, APinListThatCannotBeOpenedIsNotRead) {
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
TEST(LoadPinsJoinedTest, RowsLoadAsTheirJoinedLines) {
  std::mt19937 random(17);
  // SUBNET at 2, IDENT at 7, NX_REF_CODE at 10, SYMBOL at 11; SYMBOL and PINNO shown.
  auto line = [&random](std::vector<std::string> values, const std::string& gap) {
    std::string text;
    for (const std::string& value : values) text += (text.empty() ? "" : gap) + value;
    return text + (random() % 4 ? "\r\n" : "\n");
  };
  auto quoted = [](const std::string& value) { return "\"" + value + "\""; };
  const std::string odd_values[] = {"\x81\"x", "a\"b", "\x82", "", "NXFR", "NXTO"};
  for (int round = 0; round < 400; ++round) {
    // A separator that hides a quote after a lead byte, now and then.
    std::string content = random() % 8 == 0 ? "\"H\"\x81\"\t\"x\"\r\n" : "\"H\"\t\"T\"\t\"x\"\r\n";
    for (int row = 0, rows = static_cast<int>(random() % 30); row < rows; ++row) {
      std::vector<std::string> values;
      for (int column = 0; column < 12; ++column) {
        std::string value = std::string("v").append(std::to_string(random() % 3));
        if (column == 2) value = std::string("S").append(std::to_string(random() % 6));
        if (column == 7) value = random() % 6 ? "P" : "NXFR";
        if (column == 10) {
          value = random() % 3 ? "" : std::string("X").append(std::to_string(random() % 4));
        }
        if (random() % 25 == 0) value = odd_values[random() % std::size(odd_values)];
        values.push_back(quoted(value));
      }
      if (random() % 10 == 0) values.resize(random() % 12);
      std::string text = line(values, random() % 10 ? "\t" : " \t");
      if (random() % 20 == 0) text.insert(random() % text.size(), "\"");
      content += text;
    }
    SCOPED_TRACE(content);
    FakeDisk disk;
    disk.files[kInput] = content;
    SettingsProfile profile = MakeDefaultProfile();
    profile.header.lines = {};
    const ColumnLayout layout = MapColumns(profile);
    const CrossReferenceColumns xref = *CrossReferenceColumnsOf(profile);
    const KeptColumns kept = ColumnsToKeep(profile, layout, xref);

    // The plain way: the joined copy in full, each of its lines cut.
    NotedRows rows;
    ASSERT_EQ(ReadPinList(disk, kInput, kept, 1 + random() % 2 * 100, rows), ReadOutcome::kRead);
    JoinedSubnets joined = JoinCrossReferences(rows.coded_rows, rows.separator);
    std::string expected;
    {
      std::unique_ptr<TextReader> reader = OpenTextReader(disk, kInput);
      std::string raw;
      for (int n = 0; reader->ReadLine(raw); ++n) {
        if (n < layout.header_skip_count) continue;
        std::string joined_line;
        AppendJoinedLine(raw, xref, joined, joined_line);
        RowValues values;
        const std::string_view stripped = StripLineEnd(joined_line);
        if (stripped.empty()) continue;
        SplitRowValues(stripped, kept.needed, values);
        if (IsConnectorRow(values, layout.column_map)) continue;
        for (int column = 0; column < kRequiredColumnCount; ++column) {
          const int index = layout.column_map[column];
          expected += std::string(index >= 0 ? values[index] : std::string_view()) + "|";
        }
        SplitRowValues(joined_line, kept.needed, values);
        for (int column : kept.shown) expected += std::string(values[column]) + "/";
        expected += "\n";
      }
    }

    std::string failure;
    PinTable pins = LoadPins(std::move(rows), std::move(joined), kept, failure);
    std::string loaded;
    for (const PinRecord& record : pins.records) {
      for (int column = 0; column < kRequiredColumnCount; ++column) {
        loaded += std::string(Value(pins, record, static_cast<RequiredColumn>(column))) + "|";
      }
      RowValues values;
      ShownValuesOf(pins, record, kept, values);
      for (int column : kept.shown) loaded += std::string(values[column]) + "/";
      loaded += "\n";
    }
    ASSERT_EQ(loaded, expected) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(WholeOrHalves, LoadPinsTest,
                         ::testing::Values(std::int64_t{4} << 20, std::int64_t{1}));

}  // namespace
