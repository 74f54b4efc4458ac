// Design checks of the finished table: what would leave a wire out of the
// From-To list, or mark one net with two wire numbers. Each finding is one
// complete message line, handed over in table order as it is found, so that
// a list with many findings costs no memory for them.
#pragma once

#include <functional>
#include <string_view>

#include "ordering/ordered_table.h"

using FindingSink = std::function<void(std::string_view finding)>;

// Every net of a single pin (or of connection points of one pin only), and
// every pin without a sub-net: no wire row comes from them. A net is a run of
// neighbours with one non-empty SUBNET.
void CheckUnwiredPins(const OrderedTable& table, const FindingSink& found);

// Every net whose pins carry more than one distinct non-empty SENBAN, the
// wire numbers in the order their first pins stand in the net.
void CheckWireNumbers(const OrderedTable& table, const FindingSink& found);
