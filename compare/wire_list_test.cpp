/*
 * Checks the shape worked out from a profile, the keys and rows read from a list, and the messages
 * for files that are refused. Profiles are given as settings text and files are put into a
 * FakeDisk, which can also be told to fail an operation. The tests go from the shape alone to good
 * lists, then to wrong contents and last to disk failures, and the reading tests get their shape
 * from ListShapeOf, so an error there shows in them as well.
 */
#include "compare/wire_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/compare_messages.h"
#include "compare/compare_test_support.h"
#include "platform/disk_fake.h"
#include "report/message.h"

namespace {

// Other groups, no numbering and no title row: SYMHANDLE and PINNO are
// shown for both pins, in another order for the to-pin, SYMHANDLE twice.
constexpr std::string_view kOtherKvs =
    "[Files]\nWorkFile=W\nReportFile=R.LOG\n"
    "[Header]\nLine=LIST\nLine=\n"
    "[Input]\nColumn=SENBAN\nColumn=PAGE\nColumn=SUBNET\nColumn=LOC_X\nColumn=LOC_Y\n"
    "Column=SYMHANDLE\nColumn=PINNO\nColumn=IDENT\nColumn=BRANCHNO\nColumn=BRANCHINDEX\n"
    "Column=NX_REF_CODE\nColumn=SYMBOL\n"
    "[Output]\nGroup=3\nGroup=7\nGroup=5\nGroup=3\n"
    "[Columns.3]\nColumn=PINNO\nColumn=SYMHANDLE\n"
    "[Columns.7]\nColumn=SYMHANDLE\nColumn=PAGE\nColumn=PINNO\nColumn=NOT_AN_INPUT\n"
    "[Columns.5]\nColumn=SENBAN\n";

// Each case gives a profile's text and the whole shape expected of it. What a case leaves out is
// expected to be empty, so a field filled by mistake fails as well as a wrong one.
TEST(ListShapeTest, EndsAreTheColumnsShownForBothPins) {
  const std::string default_kvs(kDefaultKvs);
  const std::string other_kvs(kOtherKvs);
  struct Case {
    const char* what;
    std::string kvs;
    std::optional<std::string> title_row = {};
    std::vector<std::string> titles = {};
    std::vector<std::size_t> from_end = {}, to_end = {}, attributes = {}, compared = {},
                             turned = {};
    std::optional<std::size_t> wire_number = {};
    // The line of the Ignore entry in the profile's text, counted from 1 over the default profile
    // and what the case adds to it. Lines added to or taken from the default profile shift the
    // numbers below.
    int bad_ignore_line = 0;  // 0: none
  };
  // The titles of the default profile, shared by the cases that only add a [Compare] section:
  // ignoring a column takes no cell out of the row.
  const std::vector<std::string> default_titles = {"No",       "Wire", "From",
                                                   "From pin", "To",   "To pin"};
  // In the default case cell 0 is the row's number, so the columns begin at cell 1, and turning a
  // wire swaps cell 2 with 4 and 3 with 5. In the case with other groups the to-pin's group is
  // shown twice: cells 7 and 8 turn to 4 and 2 just as cells 0 and 1 do, but no cell turns to 7 or
  // 8, since the first showing stands for the column.
  const Case cases[] = {
      {.what = "default",
       .kvs = default_kvs,
       .title_row = "\"No\"\t\"Wire\"\t\"From\"\t\"From pin\"\t\"To\"\t\"To pin\"\t",
       .titles = default_titles,
       .from_end = {2, 3},
       .to_end = {4, 5},
       .attributes = {1},
       .compared = {1, 2, 3, 4, 5},
       .turned = {0, 1, 4, 5, 2, 3},
       .wire_number = 1},
      // Cells: PINNO(to) SYMHANDLE(to) SYMHANDLE PAGE PINNO NOT_AN_INPUT SENBAN PINNO(to)
      // SYMHANDLE(to)
      {.what = "other groups, no title row: the columns' names",
       .kvs = other_kvs,
       .titles = {"PINNO", "SYMHANDLE", "SYMHANDLE", "PAGE", "PINNO", "NOT_AN_INPUT", "SENBAN",
                  "PINNO", "SYMHANDLE"},
       .from_end = {2, 4},
       .to_end = {1, 0},
       .attributes = {3, 5, 6},
       .compared = {0, 1, 2, 3, 4, 5, 6, 7, 8},
       .turned = {4, 2, 1, 3, 0, 5, 6, 4, 2},
       .wire_number = 6},
      {.what = "no column on both sides",
       .kvs = "[Files]\nWorkFile=W\nReportFile=R\n[Input]\nColumn=PINNO\nColumn=SYMBOL\n"
              "[Output]\nGroup=2\nGroup=3\n[Columns.2]\nColumn=PINNO\n[Columns.3]\nColumn=SYMBOL\n",
       .titles = {"PINNO", "SYMBOL"},
       .attributes = {0, 1},
       .compared = {0, 1},
       .turned = {0, 1}},
      // The wire number ignored still orders the report.
      {.what = "an ignored column, ASCII case ignored",
       .kvs = default_kvs + "[Compare]\nIgnore=senban\n",
       .title_row = "\"No\"\t\"Wire\"\t\"From\"\t\"From pin\"\t\"To\"\t\"To pin\"\t",
       .titles = default_titles,
       .from_end = {2, 3},
       .to_end = {4, 5},
       .compared = {2, 3, 4, 5},
       .turned = {0, 1, 4, 5, 2, 3},
       .wire_number = 1},
      {.what = "an ignored column that is no input column, and one named twice",
       .kvs = other_kvs + "[Compare]\nIgnore=NOT_AN_INPUT\nIgnore=page\nIgnore=PAGE\n",
       .titles = {"PINNO", "SYMHANDLE", "SYMHANDLE", "PAGE", "PINNO", "NOT_AN_INPUT", "SENBAN",
                  "PINNO", "SYMHANDLE"},
       .from_end = {2, 4},
       .to_end = {1, 0},
       .attributes = {6},
       .compared = {0, 1, 2, 4, 6, 7, 8},
       .turned = {4, 2, 1, 3, 0, 5, 6, 4, 2},
       .wire_number = 6},
      // A title is not a column's name.
      {.what = "an ignored name that is no column",
       .kvs = default_kvs + "[Compare]\nIgnore=SENBAN\nIgnore=Wire\nIgnore=No\n",
       .title_row = "\"No\"\t\"Wire\"\t\"From\"\t\"From pin\"\t\"To\"\t\"To pin\"\t",
       .titles = default_titles,
       .from_end = {2, 3},
       .to_end = {4, 5},
       .compared = {2, 3, 4, 5},
       .turned = {0, 1, 4, 5, 2, 3},
       .wire_number = 1,
       .bad_ignore_line = 37},
      {.what = "an ignored column of the ends",
       .kvs = default_kvs + "[Compare]\nIgnore=PINNO\n",
       .title_row = "\"No\"\t\"Wire\"\t\"From\"\t\"From pin\"\t\"To\"\t\"To pin\"\t",
       .titles = default_titles,
       .from_end = {2, 3},
       .to_end = {4, 5},
       .attributes = {1},
       .compared = {1, 2, 4},
       .turned = {0, 1, 4, 5, 2, 3},
       .wire_number = 1,
       .bad_ignore_line = 36},
  };
  // The name of the case goes with each expectation, as the failing line is the same for all of
  // them.
  for (const Case& c : cases) {
    const ListShape shape = ListShapeOf(ProfileOf(c.kvs));
    EXPECT_EQ(shape.title_row, c.title_row) << c.what;
    EXPECT_EQ(shape.titles, c.titles) << c.what;
    EXPECT_EQ(shape.cell_count, c.titles.size()) << c.what;
    // Taken from the first title, so a case needs at least one title, and a profile without
    // numbering must not begin with a column called "No".
    EXPECT_EQ(shape.numbered, c.titles[0] == "No") << c.what;
    EXPECT_EQ(shape.from_end, c.from_end) << c.what;
    EXPECT_EQ(shape.to_end, c.to_end) << c.what;
    EXPECT_EQ(shape.attributes, c.attributes) << c.what;
    EXPECT_EQ(shape.compared, c.compared) << c.what;
    EXPECT_EQ(shape.turned, c.turned) << c.what;
    EXPECT_EQ(shape.wire_number, c.wire_number) << c.what;
    EXPECT_EQ(shape.bad_ignore ? shape.bad_ignore->line_number : 0, c.bad_ignore_line) << c.what;
    EXPECT_EQ(CanCompare(shape), !c.from_end.empty()) << c.what;
  }
}

// Reads one list twice, whole and with a filter, and checks that keys, places and file offsets
// agree with the text it was made from.
TEST(ReadWireListTest, KeysAndRows) {
  FakeDisk disk;
  // The from-end MC1 is greater than the to-end CB1, so this wire's key has its ends swapped. The
  // next row is in order already, so both branches are covered.
  const std::string row1 = Row({"0001", "W1", "MC1", "2", "CB1", "1"});
  const std::string row2 = Row({"0002", "W2", "A", "1", "B", "1"});
  // LF line ends read as CR LF ones do, and blank lines between rows are passed over.
  disk.files["/w/l.txt"] = std::string(kDefaultListStart) + row1 + "\r\n\r\n" + row2 + "\n";
  ListRead read = ReadWireList(disk, "/w/l.txt", ListShapeOf(ProfileOf(kDefaultKvs)));
  ASSERT_TRUE(read.list) << read.message;
  WireList& list = *read.list;
  ASSERT_EQ(list.wires.size(), 2u);
  // The blank line between the rows takes no place, so the second wire is at place 1.
  EXPECT_EQ(list.wires[1].place, 1u);
  ListRows rows;
  const std::int64_t at1 = list.wires[0].row_at, at2 = list.wires[1].row_at;
  // Offsets count bytes from the start of the file, header and title row included.
  EXPECT_EQ(at1, static_cast<std::int64_t>(kDefaultListStart.size()));
  // The list was read to its end before, so this also shows that the kept file can be read again
  // from an earlier offset.
  ASSERT_TRUE(ReadRows(*list.file, {at1, at2}, rows));
  EXPECT_EQ(RowAt(rows, at1), row1);
  EXPECT_EQ(RowAt(rows, at2), row2);
  // The same `rows` is used again: a second call must replace what the first one left, or the
  // offset would be looked up among old rows.
  ASSERT_TRUE(ReadRows(*list.file, {at2}, rows));
  EXPECT_EQ(RowAt(rows, at2), row2);

  // A wire taken as it is read is not kept, but counts among the places.
  const ListRead left = ReadWireList(disk, "/w/l.txt", ListShapeOf(ProfileOf(kDefaultKvs)),
                                     [](std::string_view key) { return key.starts_with("CB1"); });
  ASSERT_TRUE(left.list) << left.message;
  // The filter goes by the key, not the row: the first row names MC1 first, yet its key begins
  // with CB1 and is taken. The wire that is left has the full key, so cutting off the taken one
  // did no harm to what follows.
  ASSERT_EQ(left.list->wires.size(), 1u);
  EXPECT_EQ(left.list->wires[0].place, 1u);
  EXPECT_EQ(KeyOf(*left.list, left.list->wires[0]), "A\"1\"B\"1\"W2\"");
  EXPECT_EQ(EndOf(*left.list, left.list->wires[0], 1), "B\"1\"");
  // The lesser end first.
  EXPECT_EQ(EndsOf(list, list.wires[0]), "CB1\"1\"MC1\"2\"");
  // Its lengths are 6 for the lesser end, 12 for both ends and 15 for the whole key, which is
  // where the views below are cut.
  EXPECT_EQ(KeyOf(list, list.wires[0]), "CB1\"1\"MC1\"2\"W1\"");
  EXPECT_EQ(KeyOf(list, list.wires[1]), "A\"1\"B\"1\"W2\"");
  EXPECT_EQ(EndOf(list, list.wires[0], 0), "CB1\"1\"");
  EXPECT_EQ(EndOf(list, list.wires[0], 1), "MC1\"2\"");
  EXPECT_EQ(AttributesOf(list, list.wires[0]), "W1\"");
}

// Each text departs from a good list in one respect, and the message must name the right line as
// well as the right reason.
TEST(ReadWireListTest, WhatIsNotAFromToListOfTheProfile) {
  const std::string start(kDefaultListStart);
  const std::string good = Row({"0001", "W1", "A", "1", "B", "1"}) + "\r\n";
  // Twelve values, as many as the profile's input columns, with no tab after the last. The 24
  // quotes are what marks this line, and the row below, as a pin list's.
  const std::string pin_title =
      "\"SENBAN\"\t\"PAGE\"\t\"SUBNET\"\t\"LOC_X\"\t\"LOC_Y\"\t\"SYMHANDLE\"\t\"PINNO\"\t"
      "\"IDENT\"\t\"BRANCHNO\"\t\"BRANCHINDEX\"\t\"NX_REF_CODE\"\t\"SYMBOL\"\r\n";
  const std::string pin_row =
      "\"W1\"\t\"1\"\t\"N1\"\t\"10\"\t\"50\"\t\"H1\"\t\"1\"\t\"P\"\t\"\"\t\"\"\t\"\"\t\"CB1\"\r\n";
  const std::string shown = "/w/l.txt";
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"another header line", "FROM-TO LIST 2\r\n" + start.substr(14) + good,
       FillMessage(kListHeaderLineDiffers, {shown, "1", "FROM-TO LIST"})},
      {"another title row", "FROM-TO LIST\r\n\"No\"\t\"Wire\"\t\r\n" + good,
       FillMessage(kListTitleRowDiffers, {shown, "2"})},
      {"a pin list", "FROM-TO LIST\r\n" + pin_title + pin_row,
       FillMessage(kListIsPinList, {shown, "2"})},
      {"empty", "", FillMessage(kListEndsEarly, {shown, "1"})},
      {"the title row missing", "FROM-TO LIST\r\n", FillMessage(kListEndsEarly, {shown, "2"})},
      {"a cell too few", start + good + Row({"0002", "W1", "A", "1", "B"}) + "\r\n",
       FillMessage(kListRowCells, {shown, "4", "6"})},
      {"a cell too many", start + Row({"0001", "W1", "A", "1", "B", "1", "x"}) + "\r\n",
       FillMessage(kListRowCells, {shown, "3", "6"})},
      {"no tab after the last cell",
       start + good + "\"0002\"\t\"W\"\t\"A\"\t\"1\"\t\"B\"\t\"1\"\r\n",
       FillMessage(kListRowCells, {shown, "4", "6"})},
      {"a quote missing", start + "\"0001\"\t\"W1\t\"A\"\t\"1\"\t\"B\"\t\"1\"\t\r\n",
       FillMessage(kListRowCells, {shown, "3", "6"})},
      {"text around the cells", start + "x" + good, FillMessage(kListRowCells, {shown, "3", "6"})},
  };
  // One shape serves all cases, as reading a list does not change it.
  const ListShape shape = ListShapeOf(ProfileOf(kDefaultKvs));
  for (const Case& c : cases) {
    FakeDisk disk;
    disk.files["/w/l.txt"] = c.text;
    const ListRead read = ReadWireList(disk, "/w/l.txt", shape);
    EXPECT_FALSE(read.list) << c.what;
    EXPECT_EQ(read.message, c.message) << c.what;
  }

  // Without a title row, a pin list shows itself in its first row.
  FakeDisk disk;
  disk.files["/w/l.txt"] = "LIST\r\n\r\n" + pin_row;
  const ListRead read = ReadWireList(disk, "/w/l.txt", ListShapeOf(ProfileOf(kOtherKvs)));
  EXPECT_EQ(read.message, FillMessage(kListIsPinList, {shown, "3"}));
}

// A path that is not there and a file that cannot be read get different messages.
TEST(ReadWireListTest, MissingAndUnreadableFiles) {
  const ListShape shape = ListShapeOf(ProfileOf(kDefaultKvs));
  FakeDisk disk;
  EXPECT_EQ(ReadWireList(disk, "/w/none.txt", shape).message,
            FillMessage(kInputPathNotFound, {"/w/none.txt"}));
  // The contents would be accepted, so a refusal below can only come from the disk.
  disk.files["/w/l.txt"] = std::string(kDefaultListStart) + Row({"1", "W", "A", "1", "B", "1"});
  // One failure is at opening, the other at reading. The second must not be told as a list that
  // ends early, though no line could be read in either case.
  for (DiskOp op : {DiskOp::kOpenRead, DiskOp::kRead}) {
    disk.fail = [op](DiskOp at, const std::string&) { return at == op; };
    const ListRead read = ReadWireList(disk, "/w/l.txt", shape);
    EXPECT_FALSE(read.list);
    EXPECT_EQ(read.message, FillMessage(kListUnreadable, {"/w/l.txt"}));
  }
}

}  // namespace
