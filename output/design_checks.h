// Design checks of the finished table: what would leave a wire out of the
// From-To list, or mark one net with two wire numbers. Each finding is one
// complete message line, handed over in table order as it is found, so that
// a list with many findings costs no memory for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ordering/ordered_table.h"
#include "pins/kept_columns.h"

// The place of the pin a finding stands at, for the picture; none for a
// finding that names no pin of the table.
inline constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);

using FindingSink = std::function<void(std::string_view finding, std::size_t place)>;

// A pin as findings name it: by SYMHANDLE, PINNO and PAGE, and by SYMBOL
// too where the read kept it and the pin has one.
std::string PinNameInFinding(const OrderedTable& table, const KeptColumns& kept,
                             const PinRecord& pin);

// Every net of a single pin (or of connection points of one pin only), and
// every pin without a sub-net: no wire row comes from them. A net is a run of
// neighbours with one non-empty SUBNET.
void CheckUnwiredPins(const OrderedTable& table, const KeptColumns& kept, const FindingSink& found);

// A wire number that pins of several nets carry: its first pin's place and
// the first places of those nets, in table order.
struct WireNets {
  std::string_view number;
  std::uint32_t first_pin;
  std::vector<std::uint32_t> nets;
};

// What the wire-number checks take from one walk of the table's nets: the
// nets whose pins carry more than one distinct non-empty SENBAN, and, when
// `shared` is asked, the wire numbers of CheckSharedWireNumbers. It only
// reads the table, so it may run beside the writer.
struct NetWireNumbers {
  std::vector<std::uint32_t> several;  // the nets' first places
  std::vector<WireNets> shared;        // in the order of their first pins
};
NetWireNumbers WalkWireNumbers(const OrderedTable& table, bool shared);

// Every net whose pins carry more than one distinct non-empty SENBAN, the
// wire numbers in the order their first pins stand in the net.
void CheckWireNumbers(const OrderedTable& table, const NetWireNumbers& walk,
                      const FindingSink& found);
void CheckWireNumbers(const OrderedTable& table, const FindingSink& found);

// Every non-empty SENBAN that pins of two or more nets carry, where those
// nets do not all hang together through their devices (two nets hang
// together when a pin of each has one non-empty SYMHANDLE): a terminal
// passes its number on, a copied circuit or a cable size in the number's
// field does not. The wire numbers in the order of their first pins, each
// with its nets in table order.
void CheckSharedWireNumbers(const OrderedTable& table, const NetWireNumbers& walk,
                            const FindingSink& found);
void CheckSharedWireNumbers(const OrderedTable& table, const FindingSink& found);

// Every net that the wire-number merge made of single pins (`joined`, the
// merge's records, ascending): its pins share nothing drawn but that text.
void CheckWireNumberJoins(const OrderedTable& table, const KeptColumns& kept,
                          const std::vector<std::uint32_t>& joined, const FindingSink& found);
