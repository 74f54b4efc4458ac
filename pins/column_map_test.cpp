/*
 * Tests the reading of a profile's columns and the report of those it lacks, against a fake disk
 * and host. The fixture starts from a default profile; a test changes the part it is about and
 * calls Map, which fills `layout` and reports into the fakes. The expectations then read the
 * layout, the host's messages and the log file's bytes. DecimalValue and InputColumnIndex are
 * tested on their own, without the fixture.
 */
#include "pins/column_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "pins/pin_test_support.h"
#include "platform/disk_fake.h"
#include "platform/encoding.h"
#include "platform/host_fake.h"

using enum RequiredColumn;

namespace {

class MapColumnsTest : public ::testing::Test {
 protected:
  MapColumnsTest() { profile = MakeDefaultProfile(); }
  void SetInputColumns(const std::vector<std::string>& names) {
    profile.input_columns = MakeColumnList(names);
  }
  // The layout, and the report of the required columns it lacks.
  bool Map(const std::string& profile_name = "DEDODERA") {
    // Kept even when the report fails or names missing columns, so a test can look at both the
    // layout and the messages.
    layout = MapColumns(profile);
    return ReportMissingColumns(Reporter{disk, host, "/in/FROMTO.LOG"}, profile_name, layout);
  }

  FakeDisk disk;
  FakeHost host;
  SettingsProfile profile;
  ColumnLayout layout;
};

// 設定ファイル<DEDODERA.kvs>に必須項目[%s]がありません！。\n
std::string MissingMessage(const std::string& column) {
  // The literal is split before "C" and "B" because a hex escape takes in every hex digit that
  // follows it; joined, they would become part of the escape.
  return "\x90\xdd\x92\xe8\x83t\x83@\x83"
         "C\x83\x8b<DEDODERA.kvs>\x82\xc9\x95K\x90{\x8d\x80\x96\xda[" +
         column + "]\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81I\x81" + "B\n";
}

TEST_F(MapColumnsTest, FindsColumnsIgnoringAsciiCase) {
  // The leading "x" is no required column and shifts the others by one, so a map that merely
  // counted from 0 would fail.
  SetInputColumns({"x", "senban", "Page", "SubNet", "loc_x", "LOC_Y", "symhandle", "PinNo", "Ident",
                   "branchno", "BranchIndex"});
  ASSERT_TRUE(Map());
  EXPECT_EQ(layout.column_map, (ColumnMap{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(layout.input_column_names.size(), 11u);
  EXPECT_EQ(layout.input_column_names[8], "Ident");
}

TEST_F(MapColumnsTest, ADuplicateColumnMapsItsFirstOccurrence) {
  SetInputColumns({"SENBAN", "PAGE", "SUBNET", "IDENT", "LOC_X", "LOC_Y", "SYMHANDLE", "PINNO",
                   "ident", "BRANCHNO", "BRANCHINDEX"});
  ASSERT_TRUE(Map());
  EXPECT_EQ(layout.column_map[IDENT], 3);
}

TEST_F(MapColumnsTest, ReportsEachMissingColumnInRequiredOrder) {
  // The second case holds a name that only begins with SENBAN, which must not count as that
  // column, so all ten are missing.
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{"BRANCHINDEX", "PAGE", "SUBNET", "LOC_X", "LOC_Y", "SYMHANDLE", "PINNO", "BRANCHNO"},
       {"SENBAN", "IDENT"}},
      {{"SENBAN_X", "NX_REF_CODE"},
       {"SENBAN", "PAGE", "SUBNET", "LOC_X", "LOC_Y", "SYMHANDLE", "PINNO", "IDENT", "BRANCHNO",
        "BRANCHINDEX"}},
  };
  for (const auto& [columns, missing] : cases) {
    // The fakes live through the whole loop, and the comparisons below are exact, so the reports
    // of the case before have to go first.
    disk.files.clear();
    host.messages.clear();
    SetInputColumns(columns);
    // True although columns are missing, since only a report that cannot be made gives false.
    ASSERT_TRUE(Map());
    std::vector<std::string> expected;
    std::string report;
    for (const std::string& column : missing) {
      expected.push_back(MissingMessage(column));
      report += expected.back();
      // A name's position among the required names is also its index in column_map.
      auto required = std::find(kRequiredColumnNames.begin(), kRequiredColumnNames.end(), column);
      EXPECT_EQ(layout.column_map[required - kRequiredColumnNames.begin()], -1) << column;
    }
    EXPECT_EQ(host.messages, expected);
    EXPECT_EQ(disk.files["/in/FROMTO.LOG"], OnDisk(report));
  }
}

TEST_F(MapColumnsTest, ProfileNameInTheMessageIsConvertedFromTheSystemText) {
  SetInputColumns({"SENBAN", "PAGE", "SUBNET", "LOC_X", "LOC_Y", "SYMHANDLE", "PINNO", "BRANCHNO",
                   "BRANCHINDEX"});
  const std::string name = "\xe8\xa8\xad\xe5\xae\x9a";  // UTF-8 on POSIX
  ASSERT_TRUE(Map(name));
  ASSERT_EQ(host.messages.size(), 1u);
  // The name is looked for in its converted form, as the message does not carry the bytes given on
  // the command line.
  EXPECT_NE(host.messages[0].find("<" + SystemTextToMessage(name) + ".kvs>"), std::string::npos);
  EXPECT_NE(host.messages[0].find("[IDENT]"), std::string::npos);
}

// A profile named with its file's ending is named once with it.
TEST_F(MapColumnsTest, ProfileNamedWithItsEndingIsNamedOnce) {
  SetInputColumns({"SENBAN", "PAGE", "SUBNET", "LOC_X", "LOC_Y", "SYMHANDLE", "PINNO", "BRANCHNO",
                   "BRANCHINDEX"});
  // The message adds the ending itself, in lower case, so a given ending must be dropped whatever
  // its case.
  for (const std::string name : {"DEDODERA.kvs", "DEDODERA.KVS", "DEDODERA"}) {
    host.messages.clear();
    ASSERT_TRUE(Map(name));
    EXPECT_EQ(host.messages, std::vector<std::string>{MissingMessage("IDENT")}) << name;
  }
}

TEST_F(MapColumnsTest, StopsAtTheFirstReportThatCannotBeWritten) {
  SetInputColumns({"NX_REF_CODE"});
  int opens = 0;
  // Counting sits behind the && so that only opens for writing are counted, and the count, never 0
  // after the increment, also makes the open fail.
  disk.fail = [&](DiskOp op, const std::string&) { return op == DiskOp::kOpenWrite && ++opens; };
  EXPECT_FALSE(Map());
  // All ten columns are missing, yet one open is tried: the loop ends at the first failure, and
  // the message goes to standard error instead of the host's messages.
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(host.standard_error.empty());
}

TEST_F(MapColumnsTest, CopiesHeaderAndOutputSettings) {
  profile.header.lines = {"a", "b"};
  profile.header.has_title_row = true;
  profile.output.group_kinds = {3, 0, 3, 7};
  // Read as -12, with the "a" ending the digits, while the width is that of all six characters.
  profile.output.first_number_text = "  -12a";
  ASSERT_TRUE(Map());
  EXPECT_EQ(layout.header_skip_count, 3);
  // The test does not set this itself; it relies on the default profile being numbered.
  EXPECT_TRUE(layout.row_numbering);
  EXPECT_EQ(layout.first_row_number, -12);
  EXPECT_EQ(layout.row_number_width, 6);
  EXPECT_EQ(layout.output_group_kinds, (std::array<int, kGroupCount>{3, 0, 3, 7}));

  // The two header lines stay from above, so the skip count falls from 3 to 2 with the title row
  // alone.
  profile.header.has_title_row = false;
  profile.output.is_numbered = false;
  profile.output.first_number_text = "";
  ASSERT_TRUE(Map());
  EXPECT_EQ(layout.header_skip_count, 2);
  EXPECT_FALSE(layout.row_numbering);
  EXPECT_EQ(layout.first_row_number, 0);
  EXPECT_EQ(layout.row_number_width, 0);
}

TEST(DecimalValueTest, ReadsLikeTheCLibraryAndSaturates) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // The pairs around the limits differ by one, to show that the last value in range is read
  // exactly and the next one saturates. In "- 5" the blank after the sign ends the number before a
  // digit is read.
  const std::pair<std::string, std::int32_t> cases[] = {
      {"0001", 1},
      {"", 0},
      {"12a", 12},
      {"abc", 0},
      {" \t\n\v\f\r7", 7},
      {"+42", 42},
      {"-5", -5},
      {"- 5", 0},
      {"--5", 0},
      {"2147483647", kMax},
      {"2147483648", kMax},
      {"99999999999999999999999", kMax},
      {"-2147483648", kMin},
      {"-2147483649", kMin},
      {"-99999999999999999999999", kMin},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(DecimalValue(text), value) << text;
}

TEST(InputColumnIndexTest, FindsTheFirstColumnOfExactlyThatName) {
  ColumnLayout layout;
  // "b" stands at 1 and 3 and "B" between them, so a search that ignored case or took the last
  // match would give another index.
  layout.input_column_names = {"A", "b", "B", "b"};
  const std::pair<std::string, int> cases[] = {
      {"A", 0}, {"a", -1}, {"b", 1}, {"B", 2}, {"C", -1}, {"", -1},
  };
  for (const auto& [name, index] : cases) EXPECT_EQ(InputColumnIndex(layout, name), index) << name;
}

}  // namespace
