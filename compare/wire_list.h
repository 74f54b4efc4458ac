// A From-To list read back for a compare: its rows, and each wire known by
// its two ends and its attributes, as the profile that wrote the list lays
// its rows out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "settings/profile.h"

// How the profile's From-To list reads.
struct ListShape {
  std::vector<std::string> header_lines;
  std::optional<std::string> title_row;  // without its line end
  std::size_t cell_count = 0;            // of every row, its number cell included
  // A wire's ends: the cells of the input columns shown for both pins,
  // from_end[k] and to_end[k] holding one column's values.
  std::vector<std::size_t> from_end;
  std::vector<std::size_t> to_end;
  std::vector<std::size_t> attributes;  // the other cells but the number cell
  std::size_t input_column_count = 0;   // the values of a pin list's rows
};

ListShape ListShapeOf(const SettingsProfile& profile);

// Without a column shown for both pins, a wire has no ends to be known by.
inline bool CanCompare(const ListShape& shape) { return !shape.from_end.empty(); }

struct ListedWire {
  std::size_t row_at = 0;  // in WireList::rows
  std::size_t key_at = 0;  // in WireList::keys
  std::uint32_t row_length = 0;
  std::uint32_t ends_length = 0;  // the key's first bytes
  std::uint32_t key_length = 0;
  std::uint64_t ends_hash = 0;
  std::uint64_t key_hash = 0;  // of the whole key
};

struct WireList {
  std::string rows;  // the wire rows as the list has them, without line ends
  // Each wire's key: its two ends, the lesser first, so that a wire is the
  // same whichever pin the list names first, then its attributes. Each value
  // is followed by a '"', which no value holds, so no two keys run together.
  std::string keys;
  std::vector<ListedWire> wires;
};

inline std::string_view RowOf(const WireList& list, const ListedWire& wire) {
  return std::string_view(list.rows).substr(wire.row_at, wire.row_length);
}
inline std::string_view KeyOf(const WireList& list, const ListedWire& wire) {
  return std::string_view(list.keys).substr(wire.key_at, wire.key_length);
}
inline std::string_view EndsOf(const WireList& list, const ListedWire& wire) {
  return std::string_view(list.keys).substr(wire.key_at, wire.ends_length);
}

struct ListRead {
  std::optional<WireList> list;
  std::string message;  // Shift-JIS, naming the file and the line, when there is no list
};

// Reads the From-To list at `path` whole.
ListRead ReadWireList(Disk& disk, const std::string& path, const ListShape& shape);

std::uint64_t HashBytes(std::string_view bytes);
