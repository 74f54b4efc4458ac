#include "pins/column_map.h"

#include <algorithm>
#include <limits>

#include "platform/encoding.h"
#include "run/message.h"
#include "run/report.h"
#include "settings/ascii.h"

std::int32_t DecimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsAsciiWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a magnitude up to one past the int32 range, so saturation is exact.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = std::min(kLimit, magnitude * 10 + (text[i] - '0'));
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool MapColumns(Run& run, const std::string& profile_name) {
  const SettingsProfile& profile = *run.profile;

  const HeaderSection& header = HeaderSectionOf(profile);
  run.header_skip_count = HeaderLineCount(header) + (HasTitleRow(header) ? 1 : 0);

  const ColumnList& input = InputColumnList(profile);
  // The profile reader refuses more than 128 columns; a row cannot give more values anyway.
  run.input_column_count = std::min(ColumnCount(input), kMaxInputColumns);
  run.input_column_names.clear();
  for (int i = 0; i < run.input_column_count; ++i) {
    run.input_column_names.push_back(ColumnName(input, i));
  }

  run.column_map.fill(-1);
  for (int column = 0; column < kRequiredColumnCount; ++column) {
    for (int i = 0; i < run.input_column_count; ++i) {
      if (EqualsIgnoringAsciiCase(run.input_column_names[i], kRequiredColumnNames[column])) {
        run.column_map[column] = i;
        break;
      }
    }
  }
  for (int column = 0; column < kRequiredColumnCount; ++column) {
    if (run.column_map[column] >= 0) continue;
    std::string message = FillMessage(
        kMissingRequiredColumn, {SystemTextToMessage(profile_name), kRequiredColumnNames[column]});
    if (!ReportError(run, message)) return false;
  }

  const OutputSection& output = OutputSectionOf(profile);
  run.row_numbering = IsNumbered(output);
  run.first_row_number = DecimalValue(FirstNumberText(output));
  run.row_number_width = static_cast<std::int64_t>(FirstNumberText(output).size());
  for (int g = 0; g < kGroupCount; ++g) run.output_group_kinds[g] = GroupKind(output, g);
  return true;
}
