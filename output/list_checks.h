// Checks of the pin list's own text against the profile: the output columns
// the input lacks, a title row that tells another column order, and a list
// that looks saved in UTF-8. Findings as the design checks give them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "output/design_checks.h"
#include "pins/column_map.h"
#include "pins/read_pin_list.h"
#include "settings/profile.h"

// What these checks look at of the pin list, kept from its read.
struct ListText {
  std::optional<std::string> title_row;  // where the profile has one and the file holds it
  std::string head;                      // its first bytes, kHeadBytes at most
};

// Takes the head from `rows` and copies the title row.
ListText TakeListText(const SettingsProfile& profile, NotedRows& rows);

// Every output column, in the order of the profile's groups, whose name is
// no input column's byte for byte, once per name: the writer leaves its cells
// empty.
void CheckOutputColumns(const SettingsProfile& profile, const ColumnLayout& layout,
                        const FindingSink& found);

// The first difference between the quoted values of the pin list's title row
// and the profile's input columns, ignoring ASCII case; a missing value counts
// as empty. Nothing to check without a title row in the profile, or without a
// quoted value in the list's.
void CheckTitleRow(const SettingsProfile& profile, const std::optional<std::string>& title_row,
                   const FindingSink& found);

// Whether `head`, the first bytes of the pin list (at most kHeadBytes,
// less only at the file's end), looks like UTF-8: up to its last line end it
// is well-formed UTF-8 with a character of several bytes, and it does not
// convert as Shift-JIS. Pure ASCII is both UTF-8 and Shift-JIS: no finding.
bool LooksLikeUtf8(std::string_view head);

void CheckEncoding(std::string_view head, const FindingSink& found);
