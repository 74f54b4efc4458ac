#include "compare/pair_wires.h"

#include <bit>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// The old list's distinct keys (or ends), each numbered in the order first
// met and known by the first old wire that has it. Open addressing: a slot
// holds its key's number plus one and its hash's high half.
class KeyNumbers {
 public:
  KeyNumbers(const WireList& list, bool whole_key) : list_(list), whole_key_(whole_key) {
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, 2 * list.wires.size()));
    slots_.resize(slots);
    mask_ = slots - 1;
  }

  // The number of the old wire's key, a new one when no earlier wire had it.
  std::uint32_t Add(std::size_t wire) {
    const ListedWire& listed = list_.wires[wire];
    const std::uint64_t hash = HashOf(listed);
    std::size_t slot = hash & mask_;
    for (;; slot = (slot + 1) & mask_) {
      const std::uint64_t entry = slots_[slot];
      if (entry == 0) break;
      const auto number = static_cast<std::uint32_t>(entry) - 1;
      if (entry >> 32 == hash >> 32 &&
          TextOf(list_, list_.wires[first_[number]]) == TextOf(list_, listed)) {
        return number;
      }
    }
    const auto number = static_cast<std::uint32_t>(first_.size());
    first_.push_back(wire);
    slots_[slot] = (hash >> 32 << 32) | (std::uint64_t{number} + 1);
    return number;
  }

  // The number of a new-list wire's key, kNone when no old wire has it.
  std::uint32_t Find(const WireList& list, const ListedWire& listed) const {
    const std::uint64_t hash = HashOf(listed);
    const std::string_view text = TextOf(list, listed);
    for (std::size_t slot = hash & mask_;; slot = (slot + 1) & mask_) {
      const std::uint64_t entry = slots_[slot];
      if (entry == 0) return kNone;
      const auto number = static_cast<std::uint32_t>(entry) - 1;
      if (entry >> 32 == hash >> 32 && TextOf(list_, list_.wires[first_[number]]) == text) {
        return number;
      }
    }
  }

  std::size_t size() const { return first_.size(); }

 private:
  std::uint64_t HashOf(const ListedWire& wire) const {
    return whole_key_ ? wire.key_hash : wire.ends_hash;
  }
  std::string_view TextOf(const WireList& list, const ListedWire& wire) const {
    return whole_key_ ? KeyOf(list, wire) : EndsOf(list, wire);
  }

  const WireList& list_;
  const bool whole_key_;
  std::vector<std::uint64_t> slots_;
  std::size_t mask_ = 0;
  std::vector<std::size_t> first_;
};

// Queues of old wires, one per key number, each in the old list's order.
class OldQueues {
 public:
  explicit OldQueues(std::size_t keys, std::size_t wires) {
    head_.assign(keys, kNone);
    tail_.assign(keys, kNone);
    next_.assign(wires, kNone);
  }
  void Push(std::uint32_t key, std::uint32_t wire) {
    if (tail_[key] == kNone) {
      head_[key] = wire;
    } else {
      next_[tail_[key]] = wire;
    }
    tail_[key] = wire;
  }
  // The first old wire left in the key's queue, taken out; kNone when none is left.
  std::uint32_t Pop(std::uint32_t key) {
    const std::uint32_t wire = head_[key];
    if (wire != kNone) head_[key] = next_[wire];
    return wire;
  }

 private:
  std::vector<std::uint32_t> head_, tail_, next_;
};

}  // namespace

Comparison CompareWires(const WireList& old_list, const WireList& new_list) {
  const std::size_t old_count = old_list.wires.size();
  const std::size_t new_count = new_list.wires.size();
  std::vector<std::uint32_t> ends_of_old(old_count);
  std::vector<std::size_t> partner_of_old(old_count, kNoWire);
  std::vector<std::size_t> partner_of_new(new_count, kNoWire);
  std::vector<bool> changed_new(new_count, false);

  // First the wires that stayed as they were, then, of those left, the ones
  // whose ends stayed: known by a number for their whole key, and one for
  // their ends.
  {
    KeyNumbers keys(old_list, /*whole_key=*/true);
    std::vector<std::uint32_t> key_of_old(old_count);
    KeyNumbers ends(old_list, /*whole_key=*/false);
    for (std::size_t i = 0; i < old_count; ++i) {
      key_of_old[i] = keys.Add(i);
      ends_of_old[i] = ends.Add(i);
    }
    OldQueues same(keys.size(), old_count);
    for (std::size_t i = 0; i < old_count; ++i) {
      same.Push(key_of_old[i], static_cast<std::uint32_t>(i));
    }
    for (std::size_t j = 0; j < new_count; ++j) {
      const std::uint32_t key = keys.Find(new_list, new_list.wires[j]);
      if (key == kNone) continue;
      const std::uint32_t i = same.Pop(key);
      if (i == kNone) continue;
      partner_of_old[i] = j;
      partner_of_new[j] = i;
    }

    OldQueues left(ends.size(), old_count);
    for (std::size_t i = 0; i < old_count; ++i) {
      if (partner_of_old[i] == kNoWire) left.Push(ends_of_old[i], static_cast<std::uint32_t>(i));
    }
    for (std::size_t j = 0; j < new_count; ++j) {
      if (partner_of_new[j] != kNoWire) continue;
      const std::uint32_t end = ends.Find(new_list, new_list.wires[j]);
      if (end == kNone) continue;
      const std::uint32_t i = left.Pop(end);
      if (i == kNone) continue;
      partner_of_old[i] = j;
      partner_of_new[j] = i;
      changed_new[j] = true;
    }
  }

  Comparison comparison;
  for (std::size_t i = 0; i < old_count; ++i) {
    if (partner_of_old[i] != kNoWire) continue;
    comparison.changes.push_back({Change::kRemoved, i, kNoWire});
    ++comparison.removed;
  }
  for (std::size_t j = 0; j < new_count; ++j) {
    if (partner_of_new[j] == kNoWire) {
      comparison.changes.push_back({Change::kAdded, kNoWire, j});
      ++comparison.added;
    } else if (changed_new[j]) {
      comparison.changes.push_back({Change::kChanged, partner_of_new[j], j});
      ++comparison.changed;
    }
  }
  return comparison;
}
