#include "output/workbook.h"

#include <algorithm>
#include <optional>

#include "output/wire_rows.h"
#include "output/writer.h"
#include "platform/encoding.h"
#include "report/message.h"

namespace {

constexpr std::string_view kListSheet = "From-To";
constexpr std::string_view kFindingsSheet = "\xe7\xa2\xba\xe8\xaa\x8d";  // 確認, UTF-8
constexpr std::string_view kReplacement = "\xef\xbf\xbd";                // U+FFFD, UTF-8
// Column widths follow the longest text, within these bounds; a Shift-JIS
// text's bytes are its width in characters, a wide character taking two.
constexpr std::size_t kNarrowestColumn = 4;
constexpr std::size_t kWidestColumn = 60;
constexpr double kFilterButtonWidth = 2;

// "From-To", then "From-To (2)" and on.
std::string SheetName(std::string_view name, std::uint32_t sheet) {
  std::string text(name);
  if (sheet > 0) text += " (" + std::to_string(sheet + 1) + ")";
  return text;
}

// "C5" for row 4 and column 2, counted from 0.
std::string CellReference(std::uint32_t row, std::uint32_t column) {
  std::string letters;
  for (std::uint32_t rest = column + 1; rest > 0; rest = (rest - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
  }
  return letters + std::to_string(std::uint64_t{row} + 1);
}

// Where the list's rows fall: the first sheet holds the header lines, the
// title row and the first wire rows; each further sheet its own title row
// and the next wire rows.
struct SheetPlan {
  std::uint32_t header_rows;
  std::uint32_t title_rows;  // 0 or 1
  std::uint32_t sheet_rows;
  std::uint32_t WiresOf(std::uint32_t sheet) const {
    const std::uint32_t above = title_rows + (sheet == 0 ? header_rows : 0);
    return sheet_rows > above ? sheet_rows - above : 1;
  }
  std::uint32_t FirstWireRow(std::uint32_t sheet) const {
    return title_rows + (sheet == 0 ? header_rows : 0);
  }
};

// The text of the workbook's cell for a Shift-JIS value: converted, broken
// bytes as U+FFFD, and cut at kCellCharacters characters. `cut` tells
// whether it was cut.
std::string_view CellText(std::string_view sjis, std::string& converted, bool& cut) {
  cut = false;
  const bool ascii = std::all_of(sjis.begin(), sjis.end(),
                                 [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
  std::string_view text = sjis;
  if (!ascii) {
    converted = ShiftJisToUtf8(sjis, kReplacement);
    text = converted;
  }
  // No character takes fewer bytes in UTF-8 than in Shift-JIS.
  if (sjis.size() <= kCellCharacters) return text;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (characters == kCellCharacters) {
      cut = true;
      return text.substr(0, i);
    }
    ++characters;
  }
  return text;
}

// Walks the list's sheets: on_sheet(sheet) as each begins, then
// on_cell(sheet, row, column, text, title, header) for each of its cells in
// order (Shift-JIS texts, empty ones included); `header` for a header line's.
template <typename OnSheet, typename OnCell>
void WalkListCells(const WorkbookSource& source, const SheetPlan& plan, OnSheet&& on_sheet,
                   OnCell&& on_cell) {
  const HeaderSection& header = HeaderSectionOf(source.profile);
  const std::optional<std::vector<std::string>> titles =
      ListTitleCells(source.profile, source.layout);
  auto write_titles = [&](std::uint32_t sheet, std::uint32_t row) {
    if (!titles) return;
    for (std::size_t c = 0; c < titles->size(); ++c) {
      on_cell(sheet, row, static_cast<std::uint32_t>(c), std::string_view((*titles)[c]), true,
              false);
    }
  };
  on_sheet(std::uint32_t{0});
  for (int i = 0; i < HeaderLineCount(header); ++i) {
    on_cell(std::uint32_t{0}, static_cast<std::uint32_t>(i), std::uint32_t{0},
            std::string_view(HeaderLine(header, i)), false, true);
  }
  write_titles(0, plan.header_rows);

  const std::vector<OutputCell> cells = WireRowCells(source.profile, source.layout);
  const ColumnLayout& layout = source.layout;
  std::uint32_t sheet = 0;
  std::uint32_t in_sheet = 0;  // wire rows on this sheet so far
  std::string number;
  ForEachWireRow(source.table, source.kept, 0, PlaceCount(source.table), 0,
                 [&](const RowValues& from, const RowValues& to, std::int64_t counter) {
                   if (in_sheet == plan.WiresOf(sheet)) {
                     ++sheet;
                     in_sheet = 0;
                     on_sheet(sheet);
                     write_titles(sheet, 0);
                   }
                   const std::uint32_t row = plan.FirstWireRow(sheet) + in_sheet++;
                   std::uint32_t column = 0;
                   if (layout.row_numbering) {
                     const NumberCell cell =
                         NumberCellOf(layout.first_row_number, layout.row_number_width, counter);
                     number.assign(cell.zeros, '0');
                     number.append(cell.digits.data(), cell.length);
                     on_cell(sheet, row, column++, std::string_view(number), false, false);
                   }
                   for (const OutputCell& cell : cells) {
                     const RowValues& values = cell.to_pin ? to : from;
                     const std::string_view value =
                         cell.input_index >= 0 ? values[cell.input_index] : std::string_view();
                     on_cell(sheet, row, column++, value, false, false);
                   }
                 });
}

SheetPlan PlanOf(const WorkbookSource& source) {
  return {static_cast<std::uint32_t>(HeaderLineCount(HeaderSectionOf(source.profile))),
          HasTitleRow(HeaderSectionOf(source.profile)) ? 1u : 0u, source.sheet_rows};
}

// The cells of wire rows, "No" included.
std::size_t ListColumns(const WorkbookSource& source) {
  return WireRowCells(source.profile, source.layout).size() + (source.layout.row_numbering ? 1 : 0);
}

}  // namespace

void CheckWorkbookCells(const WorkbookSource& source, const FindingSink& found) {
  const SheetPlan plan = PlanOf(source);
  std::string converted;
  WalkListCells(
      source, plan, [](std::uint32_t) {},
      [&](std::uint32_t sheet, std::uint32_t row, std::uint32_t column, std::string_view text, bool,
          bool) {
        if (text.size() <= kCellCharacters) return;  // never cut
        bool cut = false;
        CellText(text, converted, cut);
        if (!cut) return;
        const std::string place = SheetName(kListSheet, sheet) + "!" + CellReference(row, column);
        found(FillMessage(kCellCut, {place}), kNoPlace);
      });
}

bool WriteWorkbook(WorkbookFile& file, const WorkbookSource& source) {
  const SheetPlan plan = PlanOf(source);
  const std::size_t columns = ListColumns(source);
  std::vector<std::size_t> widths;
  std::uint32_t sheet_now = 0;
  std::uint32_t last_row = 0;
  bool started = false;
  auto finish_sheet = [&] {
    if (!started) return;
    const std::uint32_t title_row = sheet_now == 0 ? plan.header_rows : 0;
    const std::uint32_t frozen = plan.FirstWireRow(sheet_now);
    if (frozen > 0) file.FreezeRows(frozen);
    if (plan.title_rows > 0 && columns > 0) {
      file.Filter(title_row, std::max(last_row, title_row),
                  static_cast<std::uint16_t>(std::min<std::size_t>(columns, 16384) - 1));
    }
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const std::size_t width = std::clamp(widths[c], kNarrowestColumn, kWidestColumn);
      file.ColumnWidth(static_cast<std::uint16_t>(c),
                       static_cast<double>(width) + (plan.title_rows > 0 ? kFilterButtonWidth : 0));
    }
  };
  std::string converted;
  WalkListCells(
      source, plan,
      [&](std::uint32_t sheet) {
        finish_sheet();
        file.AddSheet(SheetName(kListSheet, sheet));
        started = true;
        sheet_now = sheet;
        last_row = 0;
        widths.assign(std::min<std::size_t>(columns, 16384), 0);
      },
      [&](std::uint32_t, std::uint32_t row, std::uint32_t column, std::string_view text, bool title,
          bool header) {
        last_row = row;
        // A sheet has 16,384 columns; a profile that shows more loses the rest.
        if (text.empty() || column >= 16384) return;
        if (!header) widths[column] = std::max(widths[column], text.size());
        bool cut = false;
        file.WriteText(row, static_cast<std::uint16_t>(column), CellText(text, converted, cut),
                       title);
      });
  finish_sheet();

  // The findings, as many sheets as they fill.
  const std::size_t rows = source.sheet_rows;
  for (std::size_t first = 0; first == 0 || first < source.findings.size(); first += rows) {
    file.AddSheet(SheetName(kFindingsSheet, static_cast<std::uint32_t>(first / rows)));
    const std::size_t end = std::min(source.findings.size(), first + rows);
    for (std::size_t i = first; i < end; ++i) {
      bool cut = false;
      const std::string_view text = CellText(source.findings[i], converted, cut);
      if (!text.empty()) file.WriteText(static_cast<std::uint32_t>(i - first), 0, text, false);
    }
  }
  return file.Close();
}
