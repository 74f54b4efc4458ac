// Which wires of an old From-To list the new one removed, added, changed or
// gave another end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "compare/wire_list.h"

// kMoved: one end the same, the other another, the attributes the same.
enum class Change : unsigned char { kRemoved, kAdded, kChanged, kMoved };

inline constexpr std::size_t kNoWire = static_cast<std::size_t>(-1);

struct WireChange {
  Change change;
  std::size_t old_wire;  // its place in the old list; kNoWire for an added wire
  std::size_t new_wire;  // its place in the new list; kNoWire for a removed wire
  // Where the wires' rows begin in their lists' files; -1 where there is none.
  std::int64_t old_row_at = -1;
  std::int64_t new_row_at = -1;
};

struct Comparison {
  // The removed wires in the old list's order, then the added, the changed
  // and the moved ones in the new list's.
  std::vector<WireChange> changes;
  std::size_t removed = 0;
  std::size_t added = 0;
  std::size_t changed = 0;
  std::size_t moved = 0;
};

// Wires between the same ends pair up in the lists' order, first with first:
// first those whose attributes are the same too, then the rest, which are
// changed. Of the wires left, an old one and a new one that share one end
// and their attributes are one moved wire: the old ones in their order, each
// with the first new one left that qualifies. The rest are removed or added.
//
// In two steps, so that the new list need not be held whole: a new wire with
// an old twin is paired as it is read, and only the others are kept for the
// second step, which pairs them by their ends.
class WirePairing {
 public:
  explicit WirePairing(const WireList& old_list);
  ~WirePairing();
  // Pairs the next new wire, by its key, with the first old wire left that
  // has the same key; false when none is left.
  bool TakeTwin(std::string_view key);
  // The new wires that TakeTwin left, in the new list's order.
  Comparison Finish(const WireList& new_left);

 private:
  struct Tables;
  const WireList& old_list_;
  std::unique_ptr<Tables> tables_;
};

// Both steps on a new list read whole.
Comparison CompareWires(const WireList& old_list, const WireList& new_list);
