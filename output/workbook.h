// The workbook beside the From-To list: the list's cells as text cells, so
// that a spreadsheet program takes "0001" or "1-2" as they are, and the
// run's findings on a sheet of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ordering/ordered_table.h"
#include "output/design_checks.h"
#include "pins/column_map.h"
#include "pins/kept_columns.h"
#include "settings/profile.h"

// The rows of one sheet, and the characters of one cell, that a workbook holds.
inline constexpr std::uint32_t kSheetRows = 1048576;
inline constexpr std::size_t kCellCharacters = 32767;

// A workbook being written: its sheets one after the other, each sheet's
// rows in order. Texts are UTF-8.
class WorkbookFile {
 public:
  virtual ~WorkbookFile() = default;
  // Starts the next sheet; the calls below are about it.
  virtual void AddSheet(std::string_view name) = 0;
  // A text cell, bold for a title; at most kCellCharacters characters.
  virtual void WriteText(std::uint32_t row, std::uint16_t column, std::string_view text,
                         bool bold) = 0;
  // The first `rows` rows stay in view as the sheet scrolls.
  virtual void FreezeRows(std::uint32_t rows) = 0;
  // A filter over rows first..last and columns 0..last_column, whose first
  // row holds the titles.
  virtual void Filter(std::uint32_t first_row, std::uint32_t last_row,
                      std::uint16_t last_column) = 0;
  // A width in characters.
  virtual void ColumnWidth(std::uint16_t column, double width) = 0;
  // Writes the workbook out and closes it. False when any step failed.
  virtual bool Close() = 0;
};

// A workbook that libxlsxwriter writes at `path` (as SystemPathAsUtf8 gives
// it), a row at a time (its constant-memory mode), its temporary files in
// `folder` (the system's path), dated `created` (seconds since 1970 UTC).
// Null when it cannot be started.
std::unique_ptr<WorkbookFile> OpenXlsxWorkbook(const std::string& path, const std::string& folder,
                                               std::int64_t created);

// What the workbook shows.
struct WorkbookSource {
  const SettingsProfile& profile;
  const OrderedTable& table;
  const ColumnLayout& layout;
  const KeptColumns& kept;
  // The findings sheet's rows as the report file has them, heading first;
  // none when there are no findings (Shift-JIS, without line ends).
  std::vector<std::string> findings;
  // Rows of a sheet; smaller in tests, so that a list fills several sheets.
  std::uint32_t sheet_rows = kSheetRows;
};

// Tells `found` of each cell of the list too long for a workbook's cell
// (kCellCut), which the workbook cuts; before the findings sheet is written.
void CheckWorkbookCells(const WorkbookSource& source, const FindingSink& found);

// Writes the workbook into `file`: the sheet "From-To" with the list's header
// lines, title row and wire rows, sheets "From-To (2)" and on for the rows
// one sheet does not hold, each with its title row; then the sheet "確認"
// with the findings. Closes the file; false when it could not be written.
bool WriteWorkbook(WorkbookFile& file, const WorkbookSource& source);
