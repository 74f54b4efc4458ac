// Loading: the rows the read noted, given the sub-nets the join named, make
// the pin table.
#pragma once

#include <string>

#include "pins/pin_table.h"
#include "pins/read_pin_list.h"
#include "xref/cross_reference.h"

// The pin table: the noted rows with their joined SUBNETs; both are used up.
// When there is
// none (a table the read could not grow, or a list without a pin), `failure`
// gets the message to report.
PinTable LoadPins(NotedRows rows, JoinedSubnets joined, const KeptColumns& kept,
                  std::string& failure);
