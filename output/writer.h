#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pins/row_values.h"
#include "platform/text_writer.h"
#include "run/run_state.h"

// How the writer reads the pins' lines back.
enum class ReadBack {
  kCheaper,       // whichever of the two below reads less of the file
  kInTableOrder,  // each pin's line at its offset, pin after pin
  kInFileOrder,   // the shown values of every pin first, in one pass through the file
};

// Writes the From-To list into the work file. True only when it is complete:
// all three files opened, every row written, every pin's line read back and
// the work file closed without error. On false the caller removes the work file.
bool WriteFromToList(Run& run, ReadBack read_back = ReadBack::kCheaper);

// Header lines, then the title row when the profile has one.
void WriteListHeader(const Run& run, TextWriter& out);

// One output cell of a wire row: which input value, and from which pin.
struct OutputCell {
  int input_index;  // among the input columns; -1 when the name is not one of them
  bool to_pin;      // the group is of the to-pin kind
};

// The cells of every wire row, in output order, looked up once per list.
std::vector<OutputCell> WireRowCells(const Run& run);

// One wire row, appended to `out`, from the values of the from-pin's and the
// to-pin's lines.
void WriteWireRow(const Run& run, std::string& out, const std::vector<OutputCell>& cells,
                  const RowValues& from_values, const RowValues& to_values, std::int64_t counter);

// The number cell's text for row counter `counter` (without quotes and tab):
// zeros in front up to `width` when the number fits, else the plain number.
std::string NumberText(std::int64_t first_number, std::int64_t width, std::int64_t counter);

// Index of the first input column named exactly `name` (case counting), or -1.
int InputColumnIndex(const Run& run, std::string_view name);
