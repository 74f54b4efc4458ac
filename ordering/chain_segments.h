// Chaining the branch segments of the ordered table end pin to start pin.
#pragma once

#include "ordering/ordered_table.h"

// Rearranges only the first unbroken run of records whose SUBNET begins with
// "*"; branch pins after a record that is not one keep their places.
void ChainBranchSegments(OrderedTable& table);
