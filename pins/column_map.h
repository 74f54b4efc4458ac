// What the profile says of the pin list's columns and of the wire rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pins/pin_table.h"
#include "report/report.h"
#include "settings/profile.h"

struct ColumnLayout {
  int header_skip_count = 0;  // header lines and the title row, before the first row
  std::vector<std::string> input_column_names;  // at most 128: a row gives no more values
  ColumnMap column_map{};
  bool row_numbering = false;
  std::int32_t first_row_number = 0;
  std::int64_t row_number_width = 0;
  std::array<int, kGroupCount> output_group_kinds{};
};

// Reads the profile's column, header and output settings.
ColumnLayout MapColumns(const SettingsProfile& profile);

// Reports each required column the layout lacks, naming the profile as the
// command line did; false only when a report fails.
[[nodiscard]] bool ReportMissingColumns(const Reporter& reporter, std::string_view profile_name,
                                        const ColumnLayout& layout);

// Decimal value of a first-number text: leading white space, optional sign,
// digits up to the first other byte; 0 without digits; saturated to 32 bits.
std::int32_t DecimalValue(std::string_view text);

// Index of the first input column named exactly `name` (case counting), or -1.
int InputColumnIndex(const ColumnLayout& layout, std::string_view name);
