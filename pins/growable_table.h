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

#include "platform/large_pages.h"
#include "report/message.h"
#include "report/run_state.h"

inline constexpr int kTableGrowth = 1000;

// Asked before each allocation with the capacity about to be made; true makes
// it fail as exhausted memory would. A seam for tests; null in a real run.
using TableFault = bool (*)(std::int64_t capacity);

// Reports a table that could not get `capacity` entries of `entry_size` bytes.
void ReportTableFailure(Run& run, std::string_view pattern, std::int64_t capacity,
                        std::size_t entry_size);

template <typename Entry>
bool ReserveTable(std::vector<Entry>& entries, std::int64_t capacity, TableFault fault) {
  // The capacity is reported as an int; beyond that a table cannot grow.
  if (capacity > std::numeric_limits<int>::max() || (fault && fault(capacity))) return false;
  auto wanted = static_cast<std::size_t>(capacity);
  try {
    if (entries.capacity() < wanted)
      ReserveLarge(entries, std::max(wanted, 2 * entries.capacity()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The first 1000 entries; "calloc failed" is reported when they cannot be had.
template <typename Entry>
bool CreateTable(Run& run, std::vector<Entry>& entries, int& capacity, TableFault fault) {
  if (!ReserveTable(entries, kTableGrowth, fault)) {
    ReportTableFailure(run, kCallocFailed, kTableGrowth, sizeof(Entry));
    return false;
  }
  capacity = kTableGrowth;
  return true;
}

// Room for one more entry, growing by 1000 when full; "realloc failed" is
// reported when the table cannot grow.
template <typename Entry>
bool MakeRoomForOne(Run& run, std::vector<Entry>& entries, int& capacity, TableFault fault) {
  if (static_cast<std::int64_t>(entries.size()) < capacity) return true;
  std::int64_t grown = std::int64_t{capacity} + kTableGrowth;
  if (!ReserveTable(entries, grown, fault)) {
    ReportTableFailure(run, kReallocFailed, grown, sizeof(Entry));
    return false;
  }
  capacity = static_cast<int>(grown);
  return true;
}
