// Cutting a pin-list row into its values.
#pragma once

#include <array>
#include <string_view>

#include "pins/pin_table.h"

inline constexpr int kMaxPieces = 256;

// Up to 128 values of one row, each a view into the line.
using RowValues = std::array<std::string_view, kMaxPieces / 2>;

// Value i is the text between the (2i+1)-th and (2i+2)-th double quote, for i
// below `column_count`. Later slots are left as they are: callers read only
// the columns they split for, and rows are split by the million.
void SplitRowValues(std::string_view line, int column_count, RowValues& values);

// The line without its final LF and a CR directly before it.
std::string_view StripLineEnd(std::string_view line);

// A cross-reference connector: IDENT exactly "NXFR", "NXFRP" or "NXTO".
bool IsConnectorRow(const RowValues& values, const ColumnMap& column_map);
