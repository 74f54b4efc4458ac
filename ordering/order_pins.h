// The order in which the From-To list is written.
#pragma once

#include "pins/pin_table.h"

// Sorts the pins by SUBNET, BRANCHINDEX, PAGE, x ascending and y descending
// (records equal under all five in the order of their lines), then chains the branch
// segments of the first run of branch pins end pin to start pin and lays the
// chains down in that run's rows. Throws std::bad_alloc when memory runs out.
void OrderPins(PinTable& pins);

// The two steps of OrderPins.
void SortPins(PinTable& pins);
// SortPins with the keys always compared as records, as for tables whose
// ranks and places do not fit one 64-bit number: the same order.
void SortPinsByComparing(PinTable& pins);
// Rearranges only the first unbroken run of records whose SUBNET begins with
// "*"; branch pins after a record that is not one keep their places.
void ChainBranchSegments(PinTable& pins);
