#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ordering/ordered_table.h"
#include "pins/column_map.h"
#include "pins/kept_columns.h"
#include "pins/pin_table.h"
#include "pins/row_values.h"
#include "platform/text_writer.h"

// The rows of stretches of nets of about this many places are made on two
// threads, every other stretch in memory on the second one (bench/run
// hostile, random and net).
inline constexpr std::size_t kStretchPlaces = std::size_t{1} << 15;

// Writes the From-To list of the ordered table into `out`, the shown values
// taken from the table as `kept` says. Returns the number of wire rows.
std::int64_t WriteFromToList(TextWriter& out, const SettingsProfile& profile,
                             const OrderedTable& table, const ColumnLayout& layout,
                             const KeptColumns& kept, std::size_t stretch_places = kStretchPlaces);

// The title row's cells, "No" first when the rows are numbered; none when
// the profile has no title row.
std::optional<std::vector<std::string>> ListTitleCells(const SettingsProfile& profile,
                                                       const ColumnLayout& layout);

// The title row the profile writes, without its line end; none when the
// profile has no title row.
std::optional<std::string> ListTitleRow(const SettingsProfile& profile, const ColumnLayout& layout);

// Header lines, then the title row when the profile has one.
void WriteListHeader(const SettingsProfile& profile, const ColumnLayout& layout, TextWriter& out);

// One output cell of a wire row: which input value, and from which pin.
struct OutputCell {
  int input_index;  // among the input columns; -1 when the name is not one of them
  bool to_pin;      // the group is of the to-pin kind
};

// The cells of every wire row, in output order, looked up once per list.
std::vector<OutputCell> WireRowCells(const SettingsProfile& profile, const ColumnLayout& layout);

// One wire row, appended to `out`, from the values of the from-pin's and the
// to-pin's lines, as the list's text mode writes it: each LF (the row's end
// and any a value holds) as CR LF, so that the rows are written as they are.
void WriteWireRow(const ColumnLayout& layout, std::string& out,
                  const std::vector<OutputCell>& cells, const RowValues& from_values,
                  const RowValues& to_values, std::int64_t counter);

// The number cell's text for row counter `counter` (without quotes and tab):
// zeros in front up to `width` when the number fits, else the plain number.
// Kept as its digits (sign included) and the count of zeros before them, so
// that a row's number costs no text of its own.
struct NumberCell {
  std::array<char, 24> digits;  // room for any 64-bit number
  std::size_t length = 0;
  std::size_t zeros = 0;
};
NumberCell NumberCellOf(std::int64_t first_number, std::int64_t width, std::int64_t counter);
