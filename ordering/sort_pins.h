// Sorting the pins: by SUBNET, BRANCHINDEX, PAGE, x ascending and y descending.
#pragma once

#include "pins/pin_table.h"

// Records equal under all five stay in the order of their lines.
void SortPins(PinTable& pins);
// SortPins with the keys always compared as records, as for tables whose
// ranks and places do not fit one 64-bit number: the same order.
void SortPinsByComparing(PinTable& pins);
