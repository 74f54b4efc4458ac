// Sorting the pins: by SUBNET, BRANCHINDEX, PAGE, x ascending and y descending.
#pragma once

#include <cstddef>

#include "ordering/ordered_table.h"
#include "pins/pin_table.h"

// Records equal under all five stay in the order of their lines. `subnet_ids`
// are the records' SUBNET ids, as the wire-number merge leaves them.
OrderedTable SortPins(PinTable pins, ColumnTextIds subnet_ids);
// SortPins with the keys always compared as records, as for tables whose
// ranks and places do not fit one 64-bit number: the same order.
OrderedTable SortPinsByComparing(PinTable pins, ColumnTextIds subnet_ids);

// Tables of at least this many records are sorted in two halves on two
// threads: at 1,000,000 pins the ordering took 0.10 s so instead of 0.14 s
// sheet by sheet, 0.12 s instead of 0.145 s net by net and 0.14 s instead of
// 0.19 s in random order (medians of 5). Below it a second thread would cost
// more than it saves.
inline constexpr std::size_t kSplitGrain = std::size_t{1} << 16;
