#include "output/workbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ordering/ordered_table_test_support.h"
#include "output/workbook_fake.h"
#include "output/writer.h"
#include "pins/pin_test_support.h"
#include "platform/disk_fake.h"
#include "platform/encoding.h"
#include "platform/text_writer.h"
#include "report/message.h"

using enum RequiredColumn;

namespace {

using Rows = std::vector<std::vector<std::string>>;

const std::string kFindings = "\xe7\xa2\xba\xe8\xaa\x8d";  // 確認

// The default input columns; SYMBOL last.
std::string PinLine(const std::string& wire, const std::string& subnet, const std::string& symbol,
                    const std::string& pin) {
  std::string line;
  for (const std::string& value :
       {wire, std::string("1"), subnet, std::string("10"), std::string("20"), std::string("H"), pin,
        std::string(), std::string(), std::string(), std::string(), symbol}) {
    line += "\"" + value + "\"\t";
  }
  line.pop_back();
  return line;
}

// The From-To list's lines as rows of cells, as a person reads them: a
// header line one cell, a title or wire row its quoted cells.
Rows ListRows(const std::string& list) {
  Rows rows;
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t end = list.find("\r\n", at);
    const std::string line = list.substr(at, end - at);
    at = end + 2;
    std::vector<std::string> cells;
    if (line.size() >= 3 && line.front() == '"' && line.ends_with("\"\t")) {
      const std::string inner = line.substr(1, line.size() - 3);
      std::size_t from = 0;
      for (std::size_t cut; (cut = inner.find("\"\t\"", from)) != std::string::npos;
           from = cut + 3) {
        cells.push_back(inner.substr(from, cut - from));
      }
      cells.push_back(inner.substr(from));
    } else {
      cells.push_back(line);
    }
    rows.push_back(cells);
  }
  return rows;
}

// Rows with their texts as the workbook holds them, and their empty cells
// at their ends left out, as a sheet has no such cells.
Rows AsInWorkbook(Rows rows) {
  for (std::vector<std::string>& row : rows) {
    for (std::string& cell : row) cell = ShiftJisToUtf8(cell, "\xef\xbf\xbd");
    while (!row.empty() && row.back().empty()) row.pop_back();
  }
  return rows;
}

class WorkbookTest : public ::testing::Test {
 protected:
  WorkbookTest() : profile(MakeDefaultProfile()) {}

  void AddPin(const std::string& wire, const std::string& subnet, const std::string& symbol,
              const std::string& pin) {
    lines.push_back(PinLine(wire, subnet, symbol, pin));
    subnets.push_back(subnet);
  }

  // The pins in their lines' order, each keeping its line's shown values.
  void MakeTable() {
    const RunColumns columns = *PrepareColumns(profile);
    layout = columns.layout;
    kept = columns.kept;
    PinTable pins;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      PinRecord record;
      record.values[SUBNET] = AddText(pins, subnets[i]);
      RowValues values;
      SplitRowValues(lines[i], kept.needed, values);
      std::vector<std::string_view> cells;
      for (int column : kept.shown) cells.push_back(values[column]);
      record.cells = AddTexts(pins, cells.data(), cells.size());
      record.shown = ShownCells::kAllInCells;
      pins.records.push_back(record);
    }
    table = InLineOrder(std::move(pins));
  }

  WorkbookSource Source(std::uint32_t sheet_rows = kSheetRows) {
    MakeTable();
    return WorkbookSource{profile, table, layout, kept, findings, sheet_rows};
  }

  FakeWorkbook Write(std::uint32_t sheet_rows = kSheetRows) {
    FakeWorkbook book;
    EXPECT_TRUE(WriteWorkbook(book, Source(sheet_rows)));
    EXPECT_TRUE(book.closed);
    EXPECT_FALSE(book.misused);
    return book;
  }

  // The From-To list the writer makes of the same table.
  Rows List() {
    std::string list;
    WriteFromToList(*MemoryTextWriter(list), profile, table, layout, kept);
    return ListRows(list);
  }

  SettingsProfile profile;
  std::vector<std::string> lines, subnets, findings;
  ColumnLayout layout;
  KeptColumns kept;
  OrderedTable table;
};

TEST_F(WorkbookTest, TheListsCellsAsTextCells) {
  AddPin("0001", "S1", "\x83\x5c\x83\x50\x83\x62\x83\x67", "1");  // ソケット
  AddPin("1-2", "S1", "U2", "007");
  AddPin("3.0E+2", "S1", "", "2027/1/2");
  AddPin("TRUE", "S2", "X1", "\x83");  // a broken lead byte
  AddPin("=1+1", "S2", "X2", "\xfd");  // no Shift-JIS byte
  const FakeWorkbook book = Write();
  ASSERT_EQ(book.sheets.size(), 2u);
  const FakeWorkbook::Sheet& sheet = book.sheets[0];
  EXPECT_EQ(sheet.name, "From-To");
  const Rows rows = sheet.Rows();
  EXPECT_EQ(rows, AsInWorkbook(List()));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"0001", "0001", "ソケット", "1", "U2", "007"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"0002", "1-2", "U2", "007", "", "2027/1/2"}));
  EXPECT_EQ(rows[4],
            (std::vector<std::string>{"0003", "TRUE", "X1", "\xef\xbf\xbd", "X2", "\xef\xbf\xbd"}));
  // The header line and the title row stay in view; the title row is bold
  // and the filter's; the table is the filter's.
  EXPECT_EQ(sheet.frozen, 2u);
  EXPECT_EQ(sheet.bold.size(), 6u);
  for (const auto& [row, column] : sheet.bold) EXPECT_EQ(row, 1u);
  EXPECT_EQ(sheet.filter, (FakeWorkbook::FilterRange{1, 4, 5}));
  // Widths follow the texts, within bounds: "ソケット" is 8 wide.
  EXPECT_EQ(sheet.widths.size(), 6u);
  EXPECT_EQ(sheet.widths.at(2), 10.0);  // 8 and the filter's button
  EXPECT_EQ(sheet.widths.at(3), 10.0);  // "From pin"
  EXPECT_EQ(sheet.widths.at(1), 6.0);   // "TRUE", "Wire": the narrowest
  EXPECT_EQ(book.sheets[1].name, kFindings);
  EXPECT_TRUE(book.sheets[1].cells.empty());
}

TEST_F(WorkbookTest, ListsWithoutTitleRowOrNumbers) {
  struct Case {
    const char* name;
    bool title_row;
    bool numbered;
    std::uint32_t frozen;
    bool filtered;
  };
  const Case cases[] = {
      {"no title row", false, true, 1, false},
      {"no numbers", true, false, 2, true},
      {"neither", false, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile = MakeDefaultProfile();
    profile.header.has_title_row = c.title_row;
    profile.output.is_numbered = c.numbered;
    lines.clear();
    subnets.clear();
    AddPin("1", "S1", "U1", "1");
    AddPin("2", "S1", "U2", "2");
    const FakeWorkbook book = Write();
    const FakeWorkbook::Sheet& sheet = book.sheets.at(0);
    EXPECT_EQ(sheet.Rows(), AsInWorkbook(List()));
    EXPECT_EQ(sheet.Rows().back().front(), c.numbered ? "0001" : "1");
    EXPECT_EQ(sheet.frozen, c.frozen);
    EXPECT_EQ(sheet.filter.has_value(), c.filtered);
    EXPECT_EQ(sheet.bold.empty(), !c.title_row);
  }
}

// Rows past a sheet's end go on to the next sheet, each under its own title row.
TEST_F(WorkbookTest, RowsPastASheetGoOnOnTheNext) {
  for (int i = 0; i < 8; ++i) AddPin(std::to_string(i), "S1", "U" + std::to_string(i), "1");
  findings = {"heading", "1st", "2nd", "3rd", "4th"};
  const FakeWorkbook book = Write(/*sheet_rows=*/4);
  const Rows list = AsInWorkbook(List());  // header, title, 7 wire rows
  ASSERT_EQ(list.size(), 9u);
  ASSERT_EQ(book.sheets.size(), 5u);
  struct Expected {
    std::string name;
    Rows rows;
    std::uint32_t frozen;
    FakeWorkbook::FilterRange filter;
  };
  const Expected expected[] = {
      {"From-To", Rows(list.begin(), list.begin() + 4), 2, {1, 3, 5}},
      {"From-To (2)", {list[1], list[4], list[5], list[6]}, 1, {0, 3, 5}},
      {"From-To (3)", {list[1], list[7], list[8]}, 1, {0, 2, 5}},
  };
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(book.sheets[k].name, expected[k].name);
    EXPECT_EQ(book.sheets[k].Rows(), expected[k].rows);
    EXPECT_EQ(book.sheets[k].frozen, expected[k].frozen);
    EXPECT_EQ(book.sheets[k].filter, expected[k].filter);
  }
  // The findings too, without a title row.
  EXPECT_EQ(book.sheets[3].name, kFindings);
  EXPECT_EQ(book.sheets[3].Rows(), (Rows{{"heading"}, {"1st"}, {"2nd"}, {"3rd"}}));
  EXPECT_EQ(book.sheets[4].name, kFindings + " (2)");
  EXPECT_EQ(book.sheets[4].Rows(), (Rows{{"4th"}}));
}

TEST_F(WorkbookTest, TheFindingsSheetHoldsTheReportsLines) {
  AddPin("1", "S1", "U1", "1");
  findings = {
      "\x8am\x94"
      "F 2027-01-02 03:04:05 <pins.txt>",
      "\x8am\x94"
      "F\x81"
      "F\x83s\x83\x93"};
  const FakeWorkbook book = Write();
  EXPECT_EQ(book.sheets.at(1).Rows(),
            (Rows{{"確認 2027-01-02 03:04:05 <pins.txt>"}, {"確認：ピン"}}));
}

// A cell holds 32,767 characters: a longer value is cut there, and a finding
// names the cell. Characters are counted, not bytes.
TEST_F(WorkbookTest, ALongerValueIsCutAndFound) {
  std::string wide;
  for (int i = 0; i < 20000; ++i) wide += "\x83\x5c";  // 40,000 bytes, 20,000 characters
  AddPin("1", "S1", std::string(40000, 'x'), "1");
  AddPin("2", "S1", std::string(kCellCharacters, 'y'), "2");
  AddPin("3", "S1", wide, "3");
  const WorkbookSource source = Source();
  std::vector<std::string> found;
  CheckWorkbookCells(source, [&found](std::string_view finding, std::size_t place) {
    EXPECT_EQ(place, kNoPlace);
    found.emplace_back(finding);
  });
  // The x's are the from-pin's in row 3 (C3); the y's, the to-pin's there and
  // the from-pin's below, are not cut.
  EXPECT_EQ(found, std::vector<std::string>{FillMessage(kCellCut, {"From-To!C3"})});
  FakeWorkbook book;
  ASSERT_TRUE(WriteWorkbook(book, source));
  const Rows rows = book.sheets[0].Rows();
  EXPECT_EQ(rows[2][2], std::string(kCellCharacters, 'x'));
  EXPECT_EQ(rows[2][4], std::string(kCellCharacters, 'y'));
  EXPECT_EQ(rows[3][4].size(), 60000u);          // 20,000 characters of three bytes
  EXPECT_EQ(book.sheets[0].widths.at(2), 62.0);  // the widest
}

TEST_F(WorkbookTest, AWorkbookThatCannotBeClosed) {
  AddPin("1", "S1", "U1", "1");
  FakeWorkbook book;
  book.close_fails = true;
  EXPECT_FALSE(WriteWorkbook(book, Source()));
}

}  // namespace
