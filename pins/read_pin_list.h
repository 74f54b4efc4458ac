// Reading the pin list, once: each line is cut into its tokens once, and
// what the join and the pin table need of it is noted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pins/column_map.h"
#include "pins/growable_table.h"
#include "pins/kept_columns.h"
#include "pins/pin_table.h"
#include "pins/row_values.h"
#include "platform/disk.h"
#include "xref/cross_reference.h"

// For a row taken from its line (a line the pre-pass copies as it is, or a
// joined line): its values as loading cuts the line, without its end. False
// for an empty line or a connector row, which is no pin.
bool IsPinLine(std::string_view line, const KeptColumns& kept, RowValues& values);

// Its record: the required values from `values` (as IsPinLine left them),
// and every shown value, cut from the whole line as writing cuts it, in the
// record's cells.
PinRecord RecordOfLine(PinTable& table, std::string_view line, const RowValues& values,
                       const KeptColumns& kept);

// A row whose values only its joined line tells (a quote that its tokens do
// not account for, say); its record waits for loading.
struct LineToJoin {
  std::size_t record;
  std::string line;
};

// A table the read could not grow; reported when loading comes to it.
struct TableFailure {
  std::string_view pattern;
  std::int64_t capacity;
};

// How much of the file's start the read keeps as it is.
inline constexpr std::size_t kHeadBytes = 64 * 1024;

// What the one read of the pin list notes.
struct NotedRows {
  // One record per row after the header lines, connector rows left out,
  // SUBNET as read. Records of the lines to join wait in their places.
  PinTable pins;
  CodedRows coded_rows;   // in file order, header lines too
  std::string separator;  // of the first line that has one
  std::vector<LineToJoin> lines_to_join;
  std::optional<TableFailure> table_failure;  // no record was added after it
  // The header lines (the title row last, where the profile has one),
  // without their line ends; fewer where the file ends before them.
  std::vector<std::string> header_lines;
  // What tells a file that is no pin list (besides a byte-order mark in its
  // head): rows after the header lines of which none, not even a connector
  // row, holds a SUBNET value.
  bool has_rows = false;
  bool has_subnet_values = false;
  // Every row ends as a From-To list's rows do, its last cell followed by a
  // tab, which a pin list's rows never are.
  bool rows_end_as_cells = true;
  // The file's first bytes as read, at most kHeadBytes, for the check that
  // tells how it was saved.
  std::string head;
};

enum class ReadOutcome { kRead, kCannotOpen, kReadError };

// Whether a file's first bytes are a byte-order mark (UTF-8 or UTF-16): an
// editor saved it as Unicode text.
bool StartsWithByteOrderMark(std::string_view head);

// Reads the pin list at `path` once.
ReadOutcome ReadPinList(Disk& disk, const std::string& path, const KeptColumns& kept,
                        NotedRows& rows, TableFault fault = nullptr);
