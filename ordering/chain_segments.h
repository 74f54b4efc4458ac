// Chaining the branch segments of the ordered table end pin to start pin.
#pragma once

#include "pins/pin_table.h"

// Rearranges only the first unbroken run of records whose SUBNET begins with
// "*"; branch pins after a record that is not one keep their places.
void ChainBranchSegments(PinTable& pins);
