// Sorting the pins: by SUBNET, BRANCHINDEX, PAGE, x ascending and y descending.
#pragma once

#include "ordering/ordered_table.h"
#include "pins/pin_table.h"

// Records equal under all five stay in the order of their lines. `subnet_ids`
// are the records' SUBNET ids, as the wire-number merge leaves them.
OrderedTable SortPins(PinTable pins, ColumnTextIds subnet_ids);
// SortPins with the keys always compared as records, as for tables whose
// ranks and places do not fit one 64-bit number: the same order.
OrderedTable SortPinsByComparing(PinTable pins, ColumnTextIds subnet_ids);
