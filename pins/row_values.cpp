#include "pins/row_values.h"

#include <algorithm>

using enum RequiredColumn;

void SplitRowValues(std::string_view line, int column_count, RowValues& values) {
  // A row never gives more than 128 values, whatever the caller asks for.
  int count = std::clamp(column_count, 0, static_cast<int>(values.size()));
  // The line cut at every double quote, only as far as the values need: value i is piece 2i+1, and
  // piece 2i in front of it is skipped. Values are short, so a plain scan beats a library search.
  const char* at = line.data();
  const char* end = at + line.size();
  for (int i = 0; i < count; ++i) {
    while (at < end && *at != '"') ++at;
    if (at < end) ++at;
    const char* value = at;
    while (at < end && *at != '"') ++at;
    values[i] = std::string_view(value, static_cast<std::size_t>(at - value));
    if (at < end) ++at;
  }
}

std::string_view StripLineEnd(std::string_view line) {
  std::size_t lf = line.rfind('\n');
  if (lf == std::string_view::npos) return line;
  if (lf > 0 && line[lf - 1] == '\r') --lf;
  return line.substr(0, lf);
}

bool IsConnectorRow(const RowValues& values, const ColumnMap& column_map) {
  int index = column_map[IDENT];
  std::string_view ident =
      index >= 0 && index < static_cast<int>(values.size()) ? values[index] : std::string_view();
  return ident == "NXFR" || ident == "NXFRP" || ident == "NXTO";
}
