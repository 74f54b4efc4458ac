// The order in which the From-To list is written.
#pragma once

#include "ordering/chain_segments.h"
#include "ordering/ordered_table.h"
#include "ordering/sort_pins.h"
#include "pins/pin_table.h"

// Sorts the pins by SUBNET, BRANCHINDEX, PAGE, x ascending and y descending
// (records equal under all five in the order of their lines), then chains the branch
// segments of the first run of branch pins end pin to start pin and lays the
// chains down in that run's rows. `subnet_ids` are the records' SUBNET ids,
// as the wire-number merge leaves them. Throws std::bad_alloc when memory
// runs out.
OrderedTable OrderPins(PinTable pins, ColumnTextIds subnet_ids);
