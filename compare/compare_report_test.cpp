/*
 * Runs the compare from end to end on lists held in a fake disk and checks the report's whole
 * text. Each case gives a profile and the rows of two lists as plain UTF-8 words. ReportOf builds
 * the lists, reads them back, pairs their wires, fetches the rows to show and collects what
 * WriteReport hands out. Expected builds the text to compare with from the same short form, and
 * both quote their cells through Row.
 */
#include "compare/compare_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compare/compare_test_support.h"
#include "platform/disk_fake.h"
#include "platform/encoding.h"

namespace {

// Cells at the blanks.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> cells;
  std::size_t at = 0;
  // At "W1 A" the blank is at 2, then none is found and the size, 4, stands for it; `at` becomes 5
  // and the loop ends. With <= an empty text still gives one empty cell, and a blank at the end a
  // last empty one.
  while (at <= text.size()) {
    const std::size_t blank = std::min(text.find(' ', at), text.size());
    cells.push_back(text.substr(at, blank - at));
    at = blank + 1;
  }
  return cells;
}

// A list as the profile writes it, each row its cells (UTF-8) at the blanks.
std::string ListText(const ListShape& shape, const std::vector<std::string>& rows) {
  std::string text;
  // The shape's lines are Shift-JIS already, since ReportOf converts the profile before parsing
  // it; only the rows are still UTF-8 and need converting.
  for (const std::string& line : shape.header_lines) text += line + "\r\n";
  if (shape.title_row) text += *shape.title_row + "\r\n";
  for (const std::string& row : rows) text += Utf8ToShiftJis(Row(Split(row))) + "\r\n";
  return text;
}

// The report of two lists, in UTF-8.
std::string ReportOf(const std::string& kvs, const std::vector<std::string>& old_rows,
                     const std::vector<std::string>& new_rows) {
  const ListShape shape = ListShapeOf(ProfileOf(Utf8ToShiftJis(kvs)));
  EXPECT_FALSE(shape.bad_ignore) << kvs;
  FakeDisk disk;
  disk.files["/w/old.txt"] = ListText(shape, old_rows);
  disk.files["/w/new.txt"] = ListText(shape, new_rows);
  ListRead old_read = ReadWireList(disk, "/w/old.txt", shape);
  ListRead new_read = ReadWireList(disk, "/w/new.txt", shape);
  // An unreadable list gives its message as the report, so the case fails with the reason instead
  // of using a list that isn't there.
  if (!old_read.list || !new_read.list) return old_read.message + new_read.message;
  const Comparison comparison = CompareWires(*old_read.list, *new_read.list);
  std::vector<std::int64_t> old_at, new_at;
  for (const WireChange& change : comparison.changes) {
    // A side the wire lacks is -1: no old row for an added wire, no new row for a removed one.
    if (change.old_row_at >= 0) old_at.push_back(change.old_row_at);
    if (change.new_row_at >= 0) new_at.push_back(change.new_row_at);
  }
  // The changes hold the removed wires first, then the rest in NEW's order, so OLD's rows can come
  // out of order. In the case without a wire number they come as the third, first and second row;
  // sorting puts them back in list order.
  std::sort(old_at.begin(), old_at.end());
  std::sort(new_at.begin(), new_at.end());
  ShownRows rows;
  EXPECT_TRUE(ReadRows(*old_read.list->file, old_at, rows.old_rows));
  EXPECT_TRUE(ReadRows(*new_read.list->file, new_at, rows.new_rows));
  std::string report;
  // The batches are joined as they come; true lets WriteReport go on, where false would end the
  // report early.
  EXPECT_TRUE(WriteReport(shape, rows, comparison, [&report](std::string_view lines) {
    report += lines;
    return true;
  }));
  return ShiftJisToUtf8(report);
}

// The report expected: the title row, then lines as they are, but for a
// line of an item ("X cells"), whose cells are at the blanks.
std::string Expected(const std::vector<std::string>& titles,
                     const std::vector<std::string>& lines) {
  // The titles are expected even when the profile has no title row, as WriteReport starts each
  // report with them.
  std::string report = Row(titles) + "\n";
  for (const std::string& line : lines) {
    // The mark must be followed by a blank. A line naming a changed cell starts with two blanks,
    // so its first character is no mark and it stays unquoted, as does the line of the counts.
    const bool item =
        line.size() > 2 && line[1] == ' ' && std::string("-+~*").find(line[0]) != std::string::npos;
    // The mark and its blank are kept and the rest is quoted: "- 0001 W1" becomes the mark, then
    // "0001" and "W1" in quotes, each followed by a tab.
    report += item ? line.substr(0, 2) + Row(Split(line.substr(2))) : line;
    report += "\n";
  }
  return report;
}

const std::vector<std::string> kTitles = {"No", "Wire", "From", "From pin", "To", "To pin"};

// The default profile with the wire's sub-net shown, as the designer's
// profile of a real drawing does.
const std::string kNetKvs =
    "[Files]\nWorkFile=FROMTO\nReportFile=FROMTO.LOG\n"
    "[Header]\nLine=FROM-TO LIST\nTitleRow=1\n"
    "[Input]\nColumn=SENBAN\nColumn=PAGE\nColumn=SUBNET\nColumn=LOC_X\nColumn=LOC_Y\n"
    "Column=SYMHANDLE\nColumn=PINNO\nColumn=IDENT\nColumn=BRANCHNO\nColumn=BRANCHINDEX\n"
    "Column=NX_REF_CODE\nColumn=SYMBOL\n"
    "[Output]\nNumbered=1\nFirstNumber=0001\nGroup=1\nGroup=2\nGroup=3\nGroup=0\n"
    "[Columns.1]\nColumn=SENBAN,Wire\nColumn=SUBNET,Net\n"
    "[Columns.2]\nColumn=SYMBOL,From\nColumn=PINNO,From pin\n"
    "[Columns.3]\nColumn=SYMBOL,To\nColumn=PINNO,To pin\n";
const std::vector<std::string> kNetTitles = {"No",       "Wire", "Net",   "From",
                                             "From pin", "To",   "To pin"};

std::string NoTitleRow(std::string kvs) {
  // The text replaced is 10 characters long, so the line's end stays. The profile must hold it: if
  // it were not found, replace would throw.
  kvs.replace(kvs.find("TitleRow=1"), 10, "TitleRow=0");
  return kvs;
}

TEST(CompareReportTest, EachKindOfItem) {
  struct Case {
    const char* what;
    // A case that leaves out the profile or the titles gets the default ones, so it names only
    // what differs.
    std::string kvs = std::string(kDefaultKvs);
    std::vector<std::string> old_rows;
    std::vector<std::string> new_rows;
    std::vector<std::string> titles = kTitles;
    std::vector<std::string> report;
  };
  // The order case shows the whole sort: W9 comes before W10 by natural order, and W10A last.
  // Among the W10 items the lesser end decides: A, then E, then the removed wire, written Z 1 Y 1
  // but ordered by Y. In the case where W5 becomes W6 and pin 4 becomes 5, neither both ends nor
  // one end with the same attributes match, so the wire is removed and added, not moved.
  const Case cases[] = {
      {.what = "the same wires: the title row and the counts",
       .old_rows = {"0001 W1 A 1 B 1"},
       .new_rows = {"0001 W1 B 1 A 1"},
       .report = {"比較：削除<0>、追加<0>、変更<0>、付替<0>"}},
      // The shop's edits: a wire removed, an end moved, a wire number renamed.
      {.what = "a moved to-end",
       .old_rows = {"0001 601 CB1 1 TB1 12", "0002 609 MC1 2 TB1 13", "0003 611 RY1 A1 TB1 14",
                    "0004 612 RY1 A2 TB1 15"},
       .new_rows = {"0001 609 MC1 2 TB1 4", "0002 611A RY1 A1 TB1 14", "0003 612 RY1 A2 TB1 15"},
       .report = {"- 0001 601 CB1 1 TB1 12", "* 0001 609 MC1 2 TB1 4", "  No: 0002 → 0001",
                  "  To pin: 13 → 4", "~ 0002 611A RY1 A1 TB1 14", "  No: 0003 → 0002",
                  "  Wire: 611 → 611A", "比較：削除<1>、追加<0>、変更<1>、付替<1>"}},
      // OLD's wire turned so that the end it kept stands on NEW's side.
      {.what = "a moved from-end, the wire written the other way round",
       .old_rows = {"0001 W5 TB1 3 LP1 4"},
       .new_rows = {"0001 W5 LP2 5 TB1 3"},
       .report = {"* 0001 W5 LP2 5 TB1 3", "  From: LP1 → LP2", "  From pin: 4 → 5",
                  "比較：削除<0>、追加<0>、変更<0>、付替<1>"}},
      {.what = "a changed wire written the other way round",
       .old_rows = {"0001 W5 TB1 3 LP1 4"},
       .new_rows = {"0001 W6 LP1 4 TB1 3"},
       .report = {"~ 0001 W6 LP1 4 TB1 3", "  Wire: W5 → W6",
                  "比較：削除<0>、追加<0>、変更<1>、付替<0>"}},
      {.what = "a moved end whose attributes changed too",
       .old_rows = {"0001 W5 TB1 3 LP1 4"},
       .new_rows = {"0001 W6 TB1 3 LP1 5"},
       .report = {"- 0001 W5 TB1 3 LP1 4", "+ 0001 W6 TB1 3 LP1 5",
                  "比較：削除<1>、追加<1>、変更<0>、付替<0>"}},
      {.what = "two wires between the same ends, one moved",
       .old_rows = {"0001 W1 A 1 B 1", "0002 W1 A 1 B 1"},
       .new_rows = {"0001 W1 A 1 B 1", "0002 W1 A 1 C 1"},
       .report = {"* 0002 W1 A 1 C 1", "  To: B → C", "比較：削除<0>、追加<0>、変更<0>、付替<1>"}},
      {.what = "ordered by wire number in natural order, then by the ends",
       .old_rows = {"0001 W10 Z 1 Y 1"},
       .new_rows = {"0001 W10A A 1 B 1", "0002 W9 C 1 D 1", "0003 W10 E 1 F 1", "0004 W10 A 1 B 2"},
       .report = {"+ 0002 W9 C 1 D 1", "+ 0004 W10 A 1 B 2", "+ 0003 W10 E 1 F 1",
                  "- 0001 W10 Z 1 Y 1", "+ 0001 W10A A 1 B 1",
                  "比較：削除<1>、追加<4>、変更<0>、付替<0>"}},
      {.what = "the sub-nets renumbered: each wire changed",
       .kvs = kNetKvs,
       .old_rows = {"0001 W601 F6N14 CB1 1 TB1 12", "0002 W602 F6N15 CB1 2 TB1 13"},
       .new_rows = {"0001 W601 F6N13 CB1 1 TB1 12", "0002 W603 F6N14 CB1 2 TB1 13"},
       .titles = kNetTitles,
       .report = {"~ 0001 W601 F6N13 CB1 1 TB1 12", "  Net: F6N14 → F6N13",
                  "~ 0002 W603 F6N14 CB1 2 TB1 13", "  Wire: W602 → W603", "  Net: F6N15 → F6N14",
                  "比較：削除<0>、追加<0>、変更<2>、付替<0>"}},
      {.what = "the sub-nets ignored: only the wire number changed",
       .kvs = kNetKvs + "[Compare]\nIgnore=subnet\n",
       .old_rows = {"0001 W601 F6N14 CB1 1 TB1 12", "0002 W602 F6N15 CB1 2 TB1 13",
                    "0003 W604 F6N16 CB1 3 TB1 14"},
       .new_rows = {"0001 W601 F6N13 CB1 1 TB1 12", "0002 W603 F6N14 CB1 2 TB1 13",
                    "0003 W604 F6N15 CB1 3 TB1 5"},
       .titles = kNetTitles,
       .report = {"~ 0002 W603 F6N14 CB1 2 TB1 13", "  Wire: W602 → W603",
                  "* 0003 W604 F6N15 CB1 3 TB1 5", "  To pin: 14 → 5",
                  "比較：削除<0>、追加<0>、変更<1>、付替<1>"}},
      // No title row: the columns' names, the number cell's "No".
      {.what = "numbered, no title row",
       .kvs = NoTitleRow(std::string(kDefaultKvs)),
       .old_rows = {"0001 W1 A 1 B 1"},
       .new_rows = {"0001 W2 A 1 B 1"},
       .titles = {"No", "SENBAN", "SYMBOL", "PINNO", "SYMBOL", "PINNO"},
       .report = {"~ 0001 W2 A 1 B 1", "  SENBAN: W1 → W2",
                  "比較：削除<0>、追加<0>、変更<1>、付替<0>"}},
      // No wire number: by the ends alone.
      {.what = "no numbering, no title row, no wire number",
       .kvs = "[Files]\nWorkFile=W\nReportFile=R\n[Header]\nLine=LIST\n"
              "[Input]\nColumn=PINNO\nColumn=SYMBOL\n"
              "[Output]\nGroup=2\nGroup=3\n"
              "[Columns.2]\nColumn=SYMBOL,From\nColumn=PINNO,From pin\n"
              "[Columns.3]\nColumn=SYMBOL,To\nColumn=PINNO,To pin\n",
       .old_rows = {"B 1 C 1", "A 1 D 1", "Q 1 R 1"},
       .new_rows = {"C 1 B 2", "E 1 A 1", "P 1 R 2"},
       .titles = {"SYMBOL", "PINNO", "SYMBOL", "PINNO"},
       .report = {"* E 1 A 1", "  SYMBOL: D → E", "* C 1 B 2", "  PINNO: 1 → 2", "+ P 1 R 2",
                  "- Q 1 R 1", "比較：削除<1>、追加<1>、変更<0>、付替<2>"}},
      {.what = "Shift-JIS titles and values",
       .kvs = "[Files]\nWorkFile=W\nReportFile=R\n[Header]\nTitleRow=1\n"
              "[Input]\nColumn=SENBAN\nColumn=PINNO\nColumn=SYMBOL\n"
              "[Output]\nNumbered=1\nFirstNumber=1\nGroup=1\nGroup=2\nGroup=3\n"
              "[Columns.1]\nColumn=SENBAN,線番\n"
              "[Columns.2]\nColumn=SYMBOL,機器\nColumn=PINNO,端子\n"
              "[Columns.3]\nColumn=SYMBOL,相手機器\nColumn=PINNO,相手端子\n",
       .old_rows = {"1 線番1 端子台 ソ 表示灯 1", "2 線番2 端子台 表 表示灯 2"},
       .new_rows = {"1 線番1 端子台 ソ 表示灯 2", "2 線番3 表示灯 2 端子台 表"},
       .titles = {"No", "線番", "機器", "端子", "相手機器", "相手端子"},
       .report = {"* 1 線番1 端子台 ソ 表示灯 2", "  相手端子: 1 → 2",
                  "~ 2 線番3 表示灯 2 端子台 表", "  線番: 線番2 → 線番3",
                  "比較：削除<0>、追加<0>、変更<1>、付替<1>"}},
  };
  for (const Case& c : cases) {
    // The whole text is compared, so order, marks and counts are all checked; a failure names its
    // case and the loop goes on to the next.
    EXPECT_EQ(ReportOf(c.kvs, c.old_rows, c.new_rows), Expected(c.titles, c.report)) << c.what;
  }
}

}  // namespace
