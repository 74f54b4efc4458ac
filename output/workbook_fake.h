// A workbook that keeps what it was given, for tests.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "output/workbook.h"
#include "platform/disk.h"
#include "platform/services.h"

class FakeWorkbook : public WorkbookFile {
 public:
  struct FilterRange {
    std::uint32_t first_row, last_row;
    std::uint16_t last_column;
    bool operator==(const FilterRange&) const = default;
  };
  struct Sheet {
    std::string name;
    std::map<std::pair<std::uint32_t, std::uint16_t>, std::string> cells{};  // (row, column)
    std::vector<std::pair<std::uint32_t, std::uint16_t>> bold{};
    std::uint32_t frozen = 0;
    std::optional<FilterRange> filter{};
    std::map<std::uint16_t, double> widths{};
    // The rows' texts, a row's cells from column 0 on, an absent one empty.
    std::vector<std::vector<std::string>> Rows() const;
  };
  std::vector<Sheet> sheets;
  bool closed = false;
  bool close_fails = false;
  // Cells written out of order, or to no sheet: what the library refuses.
  bool misused = false;

  void AddSheet(std::string_view name) override;
  void WriteText(std::uint32_t row, std::uint16_t column, std::string_view text,
                 bool bold) override;
  void FreezeRows(std::uint32_t rows) override;
  void Filter(std::uint32_t first_row, std::uint32_t last_row, std::uint16_t last_column) override;
  void ColumnWidth(std::uint16_t column, double width) override;
  bool Close() override;

  // Every sheet and cell as text, a line each: "[name]", then
  // "row,column: text" (a bold one with '*').
  std::string Dump() const;
};

// Opens workbooks that, once closed, are their Dump() written through `disk`
// at their path, so that a run's workbook fails as its disk does.
WorkbookOpener FakeWorkbookOpener(Disk& disk);
