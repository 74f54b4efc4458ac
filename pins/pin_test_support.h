// Shared pieces of the tests of the pins and of the stages after them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pins/pin_table.h"
#include "platform/text_mode_test_support.h"
#include "settings/profile.h"

inline ColumnList MakeColumnList(const std::vector<std::string>& names,
                                 const std::vector<std::string>& titles = {}) {
  ColumnList list;
  list.names = names;
  list.titles = titles.empty() ? names : titles;
  return list;
}

// A profile of the default shape, for each test to adjust.
inline SettingsProfile MakeDefaultProfile() {
  SettingsProfile profile;
  profile.work_file = "FROMTO";
  profile.report_file = "FROMTO.LOG";
  profile.header.lines = {"FROM-TO LIST"};
  profile.header.has_title_row = true;
  profile.input_columns =
      MakeColumnList({"SENBAN", "PAGE", "SUBNET", "LOC_X", "LOC_Y", "SYMHANDLE", "PINNO", "IDENT",
                      "BRANCHNO", "BRANCHINDEX", "NX_REF_CODE", "SYMBOL"});
  profile.output.is_numbered = true;
  profile.output.first_number_text = "0001";
  profile.output.group_kinds = {1, 2, 3, 0};
  profile.output.group_columns[1] = MakeColumnList({"SENBAN"}, {"Wire"});
  profile.output.group_columns[2] = MakeColumnList({"SYMBOL", "PINNO"}, {"From", "From pin"});
  profile.output.group_columns[3] = MakeColumnList({"SYMBOL", "PINNO"}, {"To", "To pin"});
  return profile;
}

// A pin row of the table, by its required values (an empty one is absent)
// and the values the record keeps in its cells, named as C++20 designated
// initialisers name them, in RequiredColumn order:
//   PinTableOf({{.subnet = "N1", .symhandle = "R1", .pinno = "2"}})
struct PinRow {
  std::string senban{};
  std::string page{};
  std::string subnet{};
  std::string x{};
  std::string y{};
  std::string symhandle{};
  std::string pinno{};
  std::string ident{};
  std::string branchno{};
  std::string branch_index{};
  std::vector<std::string> cells{};
  ShownCells shown = ShownCells::kBesideRequired;
};

// Appends the row's record to `table`.
inline void AddPinRow(PinTable& table, const PinRow& row) {
  PinRecord record;
  const std::string* values[kRequiredColumnCount] = {
      &row.senban,    &row.page,  &row.subnet, &row.x,        &row.y,
      &row.symhandle, &row.pinno, &row.ident,  &row.branchno, &row.branch_index};
  for (int column = 0; column < kRequiredColumnCount; ++column) {
    record.values[column] = AddText(table, *values[column]);
  }
  const std::vector<std::string_view> cells(row.cells.begin(), row.cells.end());
  record.cells = AddTexts(table, cells.data(), cells.size());
  record.shown = row.shown;
  table.records.push_back(record);
}

inline PinTable PinTableOf(const std::vector<PinRow>& rows) {
  PinTable table;
  for (const PinRow& row : rows) AddPinRow(table, row);
  return table;
}
