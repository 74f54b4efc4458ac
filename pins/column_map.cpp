/*
 * Turns a settings profile into the column layout of the pin list. MapColumns collects the input
 * column names, finds each required column among them and copies the header and output settings,
 * leaving -1 where a required column is absent. ReportMissingColumns then reads those -1 entries,
 * so it needs a layout that MapColumns has filled.
 */
#include "pins/column_map.h"

#include <algorithm>
#include <limits>

#include "platform/encoding.h"
#include "report/message.h"
#include "report/report.h"
#include "settings/ascii.h"
#include "settings/profile_loader.h"

std::int32_t DecimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsAsciiWhiteSpace(text[i])) ++i;
  bool negative = false;
  // Takes one sign at most: in "--5" the second one stops the digit loop, and the value is 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a magnitude up to one past the int32 range, so saturation is exact.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Capping at each step keeps the product within 64 bits however many digits follow.
    magnitude = std::min(kLimit, magnitude * 10 + (text[i] - '0'));
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  // The magnitude 2147483648 is one too many when positive and becomes 2147483647; when negative
  // it is exactly the minimum and stays.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

ColumnLayout MapColumns(const SettingsProfile& profile) {
  ColumnLayout layout;
  const HeaderSection& header = HeaderSectionOf(profile);
  layout.header_skip_count = HeaderLineCount(header) + (HasTitleRow(header) ? 1 : 0);

  const ColumnList& input = InputColumnList(profile);
  // The profile reader refuses more than 128 columns; a row cannot give more values anyway.
  const int count = std::min(ColumnCount(input), kMaxInputColumns);
  for (int i = 0; i < count; ++i) layout.input_column_names.push_back(ColumnName(input, i));

  layout.column_map.fill(-1);
  for (int column = 0; column < kRequiredColumnCount; ++column) {
    for (int i = 0; i < count; ++i) {
      // The first match wins, so with IDENT at 3 and ident at 8 the column is 3.
      if (EqualsIgnoringAsciiCase(layout.input_column_names[i], kRequiredColumnNames[column])) {
        layout.column_map[column] = i;
        break;
      }
    }
  }

  const OutputSection& output = OutputSectionOf(profile);
  layout.row_numbering = IsNumbered(output);
  layout.first_row_number = DecimalValue(FirstNumberText(output));
  // Counts the whole text, blanks and sign included: "  -12a" has the value -12 but the width 6.
  layout.row_number_width = static_cast<std::int64_t>(FirstNumberText(output).size());
  for (int g = 0; g < kGroupCount; ++g) layout.output_group_kinds[g] = GroupKind(output, g);
  return layout;
}

bool ReportMissingColumns(const Reporter& reporter, std::string_view profile_name,
                          const ColumnLayout& layout) {
  for (int column = 0; column < kRequiredColumnCount; ++column) {
    if (layout.column_map[column] >= 0) continue;
    std::string message =
        FillMessage(kMissingRequiredColumn,
                    {SystemTextToMessage(ProfileStem(profile_name)), kRequiredColumnNames[column]});
    // True does not mean that the columns are complete, only that each gap was reported; the
    // layout still holds its -1 entries.
    if (!ReportError(reporter, message)) return false;
  }
  return true;
}

int InputColumnIndex(const ColumnLayout& layout, std::string_view name) {
  for (std::size_t k = 0; k < layout.input_column_names.size(); ++k) {
    // Compares case, unlike the search for required columns in MapColumns.
    if (layout.input_column_names[k] == name) return static_cast<int>(k);
  }
  return -1;
}
