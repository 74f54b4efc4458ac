// What the read keeps of each row: the required values, and the values the
// wire rows show, beside the required ones or in the record's cells.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "pins/column_map.h"
#include "pins/pin_table.h"
#include "pins/row_values.h"
#include "xref/cross_reference.h"

// Which of a row's values the read keeps: the required ones, and the ones the
// wire rows show.
struct KeptColumns {
  int header_skip_count = 0;
  ColumnMap column_map{};
  std::vector<int> shown;           // input columns that wire rows show, ascending
  std::vector<int> shown_required;  // per shown column: the required column with its value, or -1
  std::vector<int> in_cells;        // the shown columns without one, in order
  // Where a record that keeps its shown values beside its required ones has
  // the shown SUBNET among its cells, or -1. SUBNET is never shown from the
  // required value: the merge changes that one after the join.
  int subnet_cell = -1;
  CrossReferenceColumns xref;
  int needed = 0;  // values a row is cut into
  // The input column SYMBOL (ASCII case ignored) among the shown ones, kept
  // for the findings that name pins by it; -1 when not kept.
  int symbol = -1;
};

// `shown`: the input columns the wire rows show, in any order, repeats allowed.
KeptColumns KeptColumnsOf(const ColumnLayout& layout, std::vector<int> shown,
                          const CrossReferenceColumns& xref);

// The values a record shows, at their input indexes in `values`.
void ShownValuesOf(const PinTable& table, const PinRecord& record, const KeptColumns& kept,
                   RowValues& values);

// The shown values that a record beside its required ones keeps in its cells,
// in order, from `values` as ShownValuesOf gives them.
void CellsBesideRequired(const KeptColumns& kept, const RowValues& values,
                         std::vector<std::string_view>& cells);

// What reading the pin list must keep of each row for this profile's wire
// rows: every input column that a group of the From-To list shows, and
// SYMBOL where a finding or the picture names pins by it.
KeptColumns ColumnsToKeep(const SettingsProfile& profile, const ColumnLayout& layout,
                          const CrossReferenceColumns& xref);

// Where the stages find what they read in the pin list's columns, worked out
// once from the profile, for the run, the benchmarks and the tests alike.
struct RunColumns {
  CrossReferenceColumns xref;
  ColumnLayout layout;
  KeptColumns kept;
};

// None when the profile lacks NX_REF_CODE or SUBNET: without both the
// cross-reference step cannot run, nor the run.
std::optional<RunColumns> PrepareColumns(const SettingsProfile& profile);
