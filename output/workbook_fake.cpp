/*
 * Keeps a workbook in memory as sheets with maps of cells, so that tests can look at what was
 * written or compare it as text. Calls about a sheet go to the last one added, so AddSheet has to
 * come first. The opener's variant also writes the Dump text through a Disk on Close, which lets
 * disk failures reach the caller as a failed workbook.
 */
#include "output/workbook_fake.h"

#include "platform/services.h"

// Fills the gaps of the sparse map: cells at (0,0) and (2,1) give three rows, the second without
// cells and the third starting with an empty text.
std::vector<std::vector<std::string>> FakeWorkbook::Sheet::Rows() const {
  std::vector<std::vector<std::string>> rows;
  for (const auto& [place, text] : cells) {
    if (rows.size() <= place.first) rows.resize(place.first + 1);
    std::vector<std::string>& row = rows[place.first];
    if (row.size() <= place.second) row.resize(place.second + 1);
    row[place.second] = text;
  }
  return rows;
}

void FakeWorkbook::AddSheet(std::string_view name) { sheets.push_back({std::string(name)}); }

void FakeWorkbook::WriteText(std::uint32_t row, std::uint16_t column, std::string_view text,
                             bool bold) {
  if (sheets.empty() || closed) {
    misused = true;
    return;
  }
  Sheet& sheet = sheets.back();
  // Pairs compare by row, then column: after (2,5), (3,0) is in order, while (2,4) or (2,5) again
  // sets `misused`. The text is stored even then.
  const std::pair<std::uint32_t, std::uint16_t> place{row, column};
  // A row at a time: never back to an earlier row or cell.
  if (!sheet.cells.empty() && !(sheet.cells.rbegin()->first < place)) misused = true;
  sheet.cells[place] = std::string(text);
  if (bold) sheet.bold.push_back(place);
}

void FakeWorkbook::FreezeRows(std::uint32_t rows) {
  if (!sheets.empty()) sheets.back().frozen = rows;
}

void FakeWorkbook::Filter(std::uint32_t first_row, std::uint32_t last_row,
                          std::uint16_t last_column) {
  if (!sheets.empty()) sheets.back().filter = {first_row, last_row, last_column};
}

void FakeWorkbook::ColumnWidth(std::uint16_t column, double width) {
  if (!sheets.empty()) sheets.back().widths[column] = width;
}

bool FakeWorkbook::Close() {
  // Set even when close_fails makes the result false, so a later WriteText counts as misuse either
  // way.
  closed = true;
  return !close_fails;
}

std::string FakeWorkbook::Dump() const {
  std::string text;
  for (const Sheet& sheet : sheets) {
    text += "[" + sheet.name + "]\n";
    for (const auto& [place, cell] : sheet.cells) {
      text += std::to_string(place.first) + "," + std::to_string(place.second) + ": " + cell;
      for (const auto& bold : sheet.bold) {
        if (bold == place) text += " *";
      }
      text += "\n";
    }
  }
  return text;
}

namespace {

class DumpedWorkbook : public FakeWorkbook {
 public:
  DumpedWorkbook(Disk& disk, std::string path) : disk_(disk), path_(std::move(path)) {}
  bool Close() override {
    FakeWorkbook::Close();
    std::unique_ptr<WritableFile> file = disk_.OpenForWriting(path_, WriteMode::kTruncate);
    if (!file) return false;
    const bool written = file->Write(Dump());
    // Close stands first so that the file is closed even after a failed write; both must succeed.
    return file->Close() && written;
  }

 private:
  Disk& disk_;
  std::string path_;
};

}  // namespace

// Holds the disk by reference, so it must outlive the opener and its workbooks. Opening touches no
// file and gives no null: an unwritable path shows only at Close.
WorkbookOpener FakeWorkbookOpener(Disk& disk) {
  return [&disk](const std::string& path, const std::string&,
                 std::int64_t) -> std::unique_ptr<WorkbookFile> {
    return std::make_unique<DumpedWorkbook>(disk, path);
  };
}
