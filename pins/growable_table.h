// Tables of records that start at 1000 entries and grow by 1000, as their
// failure messages report, while the storage underneath grows geometrically:
// a million entries cost a few copies, not a thousand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

#include "report/message.h"
#include "report/report.h"

inline constexpr int kTableGrowth = 1000;

// Asked before each allocation with the capacity about to be made; true makes
// it fail as exhausted memory would. A seam for tests; null in a real run.
using TableFault = bool (*)(std::int64_t capacity);

// Reports a table that could not get `capacity` entries of `entry_size` bytes;
// false when the report could not be written.
[[nodiscard]] bool ReportTableFailure(const Reporter& reporter, std::string_view pattern,
                                      std::int64_t capacity, std::size_t entry_size);

// How asking a table for room came out.
enum class TableRoom {
  kMade,
  kNone,        // reported: the table has what it had
  kNoneUntold,  // and the report could not be written: the run stops
};

template <typename Entry>
bool ReserveTable(std::vector<Entry>& entries, std::int64_t capacity, TableFault fault) {
  // The capacity is reported as an int; beyond that a table cannot grow.
  if (capacity > std::numeric_limits<int>::max() || (fault && fault(capacity))) return false;
  auto wanted = static_cast<std::size_t>(capacity);
  try {
    if (entries.capacity() < wanted) entries.reserve(std::max(wanted, 2 * entries.capacity()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The first 1000 entries; "calloc failed" is reported when they cannot be had.
template <typename Entry>
TableRoom CreateTable(const Reporter& reporter, std::vector<Entry>& entries, int& capacity,
                      TableFault fault) {
  if (!ReserveTable(entries, kTableGrowth, fault)) {
    return ReportTableFailure(reporter, kCallocFailed, kTableGrowth, sizeof(Entry))
               ? TableRoom::kNone
               : TableRoom::kNoneUntold;
  }
  capacity = kTableGrowth;
  return TableRoom::kMade;
}

// Room for one more entry, growing by 1000 when full; "realloc failed" is
// reported when the table cannot grow.
template <typename Entry>
TableRoom MakeRoomForOne(const Reporter& reporter, std::vector<Entry>& entries, int& capacity,
                         TableFault fault) {
  if (static_cast<std::int64_t>(entries.size()) < capacity) return TableRoom::kMade;
  std::int64_t grown = std::int64_t{capacity} + kTableGrowth;
  if (!ReserveTable(entries, grown, fault)) {
    return ReportTableFailure(reporter, kReallocFailed, grown, sizeof(Entry))
               ? TableRoom::kNone
               : TableRoom::kNoneUntold;
  }
  capacity = static_cast<int>(grown);
  return TableRoom::kMade;
}
