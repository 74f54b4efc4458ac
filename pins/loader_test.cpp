/*
 * Checks LoadPins on whole pin lists. One test feeds it lists without a pin and expects the
 * failure message and an empty table. The other makes random lists and takes each to its rows in
 * two ways, by joining and cutting every line in full and by LoadPins, then compares the two as
 * text. The fixed seed gives the same lists on each run, so a failing round can be repeated.
 */
#include "pins/loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "output/writer.h"
#include "pins/loading_test_support.h"
#include "platform/disk_fake.h"
#include "platform/text_reader.h"
#include "report/message.h"

namespace {

class LoadPinsTest : public LoadingTest {};

TEST_F(LoadPinsTest, ReportsNoValidData) {
  profile.header.lines = {"h"};
  // An empty list, a header alone, and a header with blank lines and two connector rows, which are
  // dropped and leave no record; the last row has no line end.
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

TEST(LoadPinsJoinedTest, RowsLoadAsTheirJoinedLines) {
  std::mt19937 random(17);
  // SUBNET at 2, IDENT at 7, NX_REF_CODE at 10, SYMBOL at 11; SYMBOL and PINNO shown.
  auto line = [&random](std::vector<std::string> values, const std::string& gap) {
    std::string text;
    // Each value comes in already quoted, so even an empty one leaves `text` non-empty and the
    // next value still gets its gap.
    for (const std::string& value : values) text += (text.empty() ? "" : gap) + value;
    return text + (random() % 4 ? "\r\n" : "\n");
  };
  auto quoted = [](const std::string& value) { return "\"" + value + "\""; };
  // Quoting puts the closing quote right after the lone \x82, so a lead byte can hide that quote
  // too.
  const std::string odd_values[] = {"\x81\"x", "a\"b", "\x82", "", "NXFR", "NXTO"};
  for (int round = 0; round < 404; ++round) {
    // The last rounds: thousands of sub-nets, a few hundred of them joined,
    // and runs of rows on one sub-net.
    const bool large = round >= 400;
    std::string subnet;
    // A separator that hides a quote after a lead byte, now and then.
    std::string content = random() % 8 == 0 ? "\"H\"\x81\"\t\"x\"\r\n" : "\"H\"\t\"T\"\t\"x\"\r\n";
    for (int row = 0, rows = large ? 8000 : static_cast<int>(random() % 30); row < rows; ++row) {
      std::vector<std::string> values;
      for (int column = 0; column < 12; ++column) {
        std::string value = std::string("v").append(std::to_string(random() % 3));
        if (column == 2) {
          // In a large round about half the rows keep the sub-net of the row before, which makes
          // the runs that FindRenamedIn looks up once; a small round draws anew for each row.
          if (subnet.empty() || !large || random() % 2) {
            subnet = std::string("S").append(std::to_string(random() % (large ? 6000 : 6)));
          }
          value = subnet;
        }
        if (column == 7) value = random() % 6 ? "P" : "NXFR";
        // About a third of the rows get a code, from so few that codes recur: in a large round
        // some 2,700 rows share 400.
        if (column == 10) {
          value = random() % 3
                      ? ""
                      : std::string("X").append(std::to_string(random() % (large ? 400 : 4)));
        }
        if (!large && random() % 25 == 0) value = odd_values[random() % std::size(odd_values)];
        values.push_back(quoted(value));
      }
      // Leaves 0 to 11 values: at 10 or fewer the row has no NX_REF_CODE, and at 0 it is a blank
      // line.
      if (!large && random() % 10 == 0) values.resize(random() % 12);
      std::string text = line(values, random() % 10 ? "\t" : " \t");
      // The text holds at least its "\n", so the modulus is never zero, and the quote goes in
      // before the last byte, so the line still ends there.
      if (!large && random() % 20 == 0) text.insert(random() % text.size(), "\"");
      content += text;
    }
    SCOPED_TRACE(large ? "thousands of sub-nets" : content);
    FakeDisk disk;
    disk.files[kInput] = content;
    SettingsProfile profile = MakeDefaultProfile();
    profile.header.lines = {};
    const RunColumns columns = *PrepareColumns(profile);
    const ColumnLayout& layout = columns.layout;
    const CrossReferenceColumns& xref = columns.xref;
    const KeptColumns& kept = columns.kept;

    // The plain way: the joined copy in full, each of its lines cut.
    NotedRows rows;
    ASSERT_EQ(ReadPinList(disk, kInput, kept, rows), ReadOutcome::kRead);
    // Both ways use this one join, so the comparison tests the loading and not the names the join
    // chose. The expected text must be finished before `joined` is moved into LoadPins.
    JoinedSubnets joined = JoinCrossReferences(std::move(rows.coded_rows), rows.separator);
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
          // The mark after each value keeps columns apart: "a" then nothing gives "a||", nothing
          // then "a" gives "|a|". A required column without an input column counts as empty.
          expected += std::string(index >= 0 ? values[index] : std::string_view()) + "|";
        }
        // No cell holds the line's end, even where its last value is left open.
        SplitRowValues(stripped, kept.needed, values);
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
    // Rows are strung together in order, so a lost, extra or misplaced row fails as a wrong value
    // does.
    ASSERT_EQ(loaded, expected) << "round " << round;
  }
}

}  // namespace
