// Which wires of an old From-To list the new one removed, added or changed.
#pragma once

#include <cstddef>
#include <vector>

#include "compare/wire_list.h"

enum class Change : unsigned char { kRemoved, kAdded, kChanged };

inline constexpr std::size_t kNoWire = static_cast<std::size_t>(-1);

struct WireChange {
  Change change;
  std::size_t old_wire;  // kNoWire for an added wire
  std::size_t new_wire;  // kNoWire for a removed wire
};

struct Comparison {
  // The removed wires in the old list's order, then the added and the
  // changed ones in the new list's.
  std::vector<WireChange> changes;
  std::size_t removed = 0;
  std::size_t added = 0;
  std::size_t changed = 0;
};

// Wires between the same ends pair up in the lists' order, first with first:
// first those whose attributes are the same too, then the rest, which are
// changed. Wires left without a partner are removed or added.
Comparison CompareWires(const WireList& old_list, const WireList& new_list);
