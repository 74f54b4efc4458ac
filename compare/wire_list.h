// A From-To list read back for a compare: its rows, and each wire known by
// its two ends and its attributes, as the profile that wrote the list lays
// its rows out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/text_reader.h"
#include "settings/profile.h"

// How the profile's From-To list reads.
struct ListShape {
  std::vector<std::string> header_lines;
  std::optional<std::string> title_row;  // without its line end
  std::size_t cell_count = 0;            // of every row, its number cell included
  bool numbered = false;                 // the first cell holds the row's number
  // Each cell's title as the title row writes it ("No" for the number
  // cell), or its column's name when the profile writes no title row.
  std::vector<std::string> titles;
  // A wire's ends: the cells of the input columns shown for both pins,
  // from_end[k] and to_end[k] holding one column's values.
  std::vector<std::size_t> from_end;
  std::vector<std::size_t> to_end;
  // The other cells but the number cell and the ignored ones.
  std::vector<std::size_t> attributes;
  // The cells a change is named by: all but the number cell and the ignored ones.
  std::vector<std::size_t> compared;
  // For each cell, the cell that holds its value when the wire's ends swap sides.
  std::vector<std::size_t> turned;
  std::optional<std::size_t> wire_number;  // the first cell of the SENBAN column
  std::size_t input_column_count = 0;      // the values of a pin list's rows
  // The first [Compare] Ignore that names no column, or a column of the ends.
  std::optional<IgnoredColumn> bad_ignore;
};

ListShape ListShapeOf(const SettingsProfile& profile);

// Without a column shown for both pins, a wire has no ends to be known by.
inline bool CanCompare(const ListShape& shape) { return !shape.from_end.empty(); }

struct ListedWire {
  std::int64_t row_at = 0;              // where its row begins in the list's file
  std::size_t place = 0;                // among the list's wires, from 0
  std::size_t key_at = 0;               // in WireList::keys
  std::uint32_t lesser_end_length = 0;  // the key's first bytes
  std::uint32_t ends_length = 0;        // the key's first bytes, both ends
  std::uint32_t key_length = 0;
};

struct WireList {
  // Each wire's key: its two ends, the lesser first, so that a wire is the
  // same whichever pin the list names first, then its attributes. Each value
  // is followed by a '"', which no value holds, so no two keys run together.
  // The ignored columns are no part of it.
  std::string keys;
  std::vector<ListedWire> wires;
  // The list's file, kept open: the rows a report shows are read from it
  // again, from the file that was compared whatever took its path since.
  // A report shows few rows as a rule, and the rows of a large list would
  // double what the compare holds.
  std::unique_ptr<TextReader> file;
};
inline std::string_view KeyOf(const WireList& list, const ListedWire& wire) {
  return std::string_view(list.keys).substr(wire.key_at, wire.key_length);
}
inline std::string_view EndsOf(const WireList& list, const ListedWire& wire) {
  return std::string_view(list.keys).substr(wire.key_at, wire.ends_length);
}
// One end, 0 the lesser, 1 the other.
inline std::string_view EndOf(const WireList& list, const ListedWire& wire, int end) {
  const std::string_view ends = EndsOf(list, wire);
  return end == 0 ? ends.substr(0, wire.lesser_end_length) : ends.substr(wire.lesser_end_length);
}
inline std::string_view AttributesOf(const WireList& list, const ListedWire& wire) {
  return KeyOf(list, wire).substr(wire.ends_length);
}

struct ListRead {
  std::optional<WireList> list;
  std::string message;  // Shift-JIS, naming the file and the line, when there is no list
};

// Whether a wire, by its key, is done with as it is read, so that the list
// need not keep it.
using WireTaken = std::function<bool(std::string_view key)>;

// Reads the From-To list at `path`, keeping every wire or, when `taken` is
// given, those it does not take.
ListRead ReadWireList(Disk& disk, const std::string& path, const ListShape& shape,
                      const WireTaken& taken = nullptr);

// Rows of a list, as the list holds them, without line ends.
struct ListRows {
  std::vector<std::int64_t> offsets;  // where they begin in the file, ascending
  std::string text;                   // the rows one after the other
  std::vector<std::size_t> starts;    // where each begins in `text`, and where the last ends
};

// Reads again the rows that begin at `offsets` (ascending, each once), in
// the file's order; false when the file cannot be read again.
bool ReadRows(TextReader& file, std::vector<std::int64_t> offsets, ListRows& rows);

// The row that begins at `offset`, among those read.
std::string_view RowAt(const ListRows& rows, std::int64_t offset);

// Cuts a row into its cells, each '"' value '"' and a tab, as the list's
// writer wrote it; false when the row is not so, or has another count.
bool CutRow(std::string_view row, std::size_t cell_count, std::vector<std::string_view>& cells);
