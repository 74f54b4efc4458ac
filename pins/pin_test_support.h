// Shared pieces of the pin and writer tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// A text as text mode puts it on the disk: each LF as CR LF.
inline std::string OnDisk(std::string_view text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}
