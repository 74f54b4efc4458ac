/*
 * Plans from the profile which input columns the read keeps, and gives a record's shown values
 * back by that plan. PrepareColumns maps the columns, ColumnsToKeep gathers the shown ones, and
 * KeptColumnsOf splits them into those a required value already holds and those that need a cell.
 * Cells are listed and walked in one ascending column order, so a table must be filled and read
 * with the same KeptColumns.
 */
#include "pins/kept_columns.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "settings/ascii.h"

using enum RequiredColumn;

KeptColumns KeptColumnsOf(const ColumnLayout& layout, std::vector<int> shown,
                          const CrossReferenceColumns& xref) {
  KeptColumns kept;
  kept.header_skip_count = layout.header_skip_count;
  kept.column_map = layout.column_map;
  kept.xref = xref;
  // Done first, so a column out of range gets no cell and cannot raise `needed`.
  std::erase_if(shown, [](int column) { return column < 0 || column >= kMaxPieces / 2; });
  std::sort(shown.begin(), shown.end());
  // `unique` drops only neighbouring repeats, hence the sort before it: {5, 2, 5} becomes {2, 5}.
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  kept.shown = std::move(shown);
  for (int column : kept.shown) {
    auto it = std::find(kept.column_map.begin(), kept.column_map.end(), column);
    int required =
        it == kept.column_map.end() ? -1 : static_cast<int>(it - kept.column_map.begin());
    if (required == static_cast<int>(SUBNET)) required = -1;
    kept.shown_required.push_back(required);
    if (required < 0) {
      if (column == static_cast<int>(xref.subnet)) {
        // The size before the push is the place SUBNET is about to take: after one earlier cell it
        // is 1.
        kept.subnet_cell = static_cast<int>(kept.in_cells.size());
      }
      kept.in_cells.push_back(column);
    }
    kept.needed = std::max(kept.needed, column + 1);
  }
  // An index is one less than the count it needs, so 11 asks for 12 values; an index of -1 gives 0
  // and changes nothing.
  for (int index : kept.column_map) kept.needed = std::max(kept.needed, index + 1);
  return kept;
}

void ShownValuesOf(const PinTable& table, const PinRecord& record, const KeptColumns& kept,
                   RowValues& values) {
  const char* at = record.cells.at != 0 ? table.pool.data() + record.cells.at : nullptr;
  const bool beside = record.shown == ShownCells::kBesideRequired;
  for (std::size_t j = 0; j < kept.shown.size(); ++j) {
    std::string_view& value = values[kept.shown[j]];
    if (beside && kept.shown_required[j] >= 0) {
      value = Value(table, record, static_cast<RequiredColumn>(kept.shown_required[j]));
      continue;
    }
    assert(at != nullptr);  // a record keeps a cell for each shown value not beside it
    value = SizedTextAt(at);
    // The next cell starts where this text ends, so a cell is found only by walking over those
    // before it.
    at = value.data() + value.size();
  }
}

void CellsBesideRequired(const KeptColumns& kept, const RowValues& values,
                         std::vector<std::string_view>& cells) {
  cells.clear();
  for (int column : kept.in_cells) cells.push_back(values[column]);
}

KeptColumns ColumnsToKeep(const SettingsProfile& profile, const ColumnLayout& layout,
                          const CrossReferenceColumns& xref) {
  const OutputSection& output = OutputSectionOf(profile);
  std::vector<int> shown;
  for (int g = 0; g < kGroupCount; ++g) {
    const ColumnList& columns = GroupColumns(output, layout.output_group_kinds[g]);
    for (int i = 0; i < ColumnCount(columns); ++i) {
      const int index = InputColumnIndex(layout, ColumnName(columns, i));
      if (index >= 0) shown.push_back(index);
    }
  }
  const ChecksSection& checks = ChecksSectionOf(profile);
  // Found ignoring case, as the required columns are: it names, it shows no cell.
  const auto named =
      std::find_if(layout.input_column_names.begin(), layout.input_column_names.end(),
                   [](const std::string& name) { return EqualsIgnoringAsciiCase(name, "SYMBOL"); });
  const int symbol = named == layout.input_column_names.end()
                         ? -1
                         : static_cast<int>(named - layout.input_column_names.begin());
  const bool names_pins =
      checks.unwired_pins || checks.wire_number_joins || PictureSectionOf(profile).write;
  // A repeat does no harm where a group shows SYMBOL too, as KeptColumnsOf drops it.
  if (names_pins && symbol >= 0) shown.push_back(symbol);
  KeptColumns kept = KeptColumnsOf(layout, std::move(shown), xref);
  assert(std::is_sorted(kept.shown.begin(), kept.shown.end()));
  // SYMBOL may have been dropped as out of range, so it is looked for among what was kept; a
  // `symbol` of -1 is never found there.
  if (names_pins && std::binary_search(kept.shown.begin(), kept.shown.end(), symbol)) {
    kept.symbol = symbol;
  }
  return kept;
}

std::optional<RunColumns> PrepareColumns(const SettingsProfile& profile) {
  std::optional<CrossReferenceColumns> xref = CrossReferenceColumnsOf(profile);
  if (!xref) return std::nullopt;
  ColumnLayout layout = MapColumns(profile);
  KeptColumns kept = ColumnsToKeep(profile, layout, *xref);
  return RunColumns{*xref, std::move(layout), std::move(kept)};
}
