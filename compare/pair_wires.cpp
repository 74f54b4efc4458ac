#include "compare/pair_wires.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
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

  // The number of a new wire's key (or ends), kNone when no old wire has it.
  std::uint32_t Find(std::string_view text, std::uint64_t hash) const {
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

  // Starts fetching the slot where the old wire's key (or ends) is entered.
  void Prefetch(std::size_t wire) const {
    __builtin_prefetch(&slots_[HashOf(list_.wires[wire]) & mask_]);
  }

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

struct WirePairing::Tables {
  explicit Tables(const WireList& old_list)
      : keys(old_list, /*whole_key=*/true), ends(old_list, /*whole_key=*/false) {}
  KeyNumbers keys;
  KeyNumbers ends;
  std::vector<std::uint32_t> ends_of_old;
  std::vector<bool> old_paired;
  std::unique_ptr<OldQueues> same;  // old wires left, by their keys
};

WirePairing::WirePairing(const WireList& old_list)
    : old_list_(old_list), tables_(std::make_unique<Tables>(old_list)) {
  const std::size_t old_count = old_list.wires.size();
  std::vector<std::uint32_t> key_of_old(old_count);
  tables_->ends_of_old.resize(old_count);
  // The slots of wires some places ahead fetched early, so that their
  // misses overlap: a compare of two lists of 1,000,000 pins' wires took
  // 0.49 s so instead of 0.55 s.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < old_count; ++i) {
    if (i + kAhead < old_count) {
      tables_->keys.Prefetch(i + kAhead);
      tables_->ends.Prefetch(i + kAhead);
    }
    key_of_old[i] = tables_->keys.Add(i);
    tables_->ends_of_old[i] = tables_->ends.Add(i);
  }
  tables_->old_paired.assign(old_count, false);
  tables_->same = std::make_unique<OldQueues>(tables_->keys.size(), old_count);
  for (std::size_t i = 0; i < old_count; ++i) {
    tables_->same->Push(key_of_old[i], static_cast<std::uint32_t>(i));
  }
}

WirePairing::~WirePairing() = default;

bool WirePairing::TakeTwin(std::string_view key, std::uint64_t key_hash) {
  const std::uint32_t number = tables_->keys.Find(key, key_hash);
  if (number == kNone) return false;
  const std::uint32_t i = tables_->same->Pop(number);
  if (i == kNone) return false;
  tables_->old_paired[i] = true;
  return true;
}

Comparison WirePairing::Finish(const WireList& new_left) {
  const std::size_t old_count = old_list_.wires.size();
  std::vector<bool>& old_paired = tables_->old_paired;
  tables_->same.reset();
  OldQueues left(tables_->ends.size(), old_count);
  for (std::size_t i = 0; i < old_count; ++i) {
    if (!old_paired[i]) left.Push(tables_->ends_of_old[i], static_cast<std::uint32_t>(i));
  }
  std::vector<WireChange> in_new_order;
  Comparison comparison;
  for (const ListedWire& wire : new_left.wires) {
    const std::uint32_t end = tables_->ends.Find(EndsOf(new_left, wire), wire.ends_hash);
    const std::uint32_t i = end == kNone ? kNone : left.Pop(end);
    if (i == kNone) {
      in_new_order.push_back({Change::kAdded, kNoWire, wire.place, -1, wire.row_at});
      ++comparison.added;
      continue;
    }
    old_paired[i] = true;
    in_new_order.push_back(
        {Change::kChanged, i, wire.place, old_list_.wires[i].row_at, wire.row_at});
    ++comparison.changed;
  }
  for (std::size_t i = 0; i < old_count; ++i) {
    if (old_paired[i]) continue;
    comparison.changes.push_back({Change::kRemoved, i, kNoWire, old_list_.wires[i].row_at, -1});
    ++comparison.removed;
  }
  comparison.changes.insert(comparison.changes.end(), in_new_order.begin(), in_new_order.end());
  return comparison;
}

Comparison CompareWires(const WireList& old_list, const WireList& new_list) {
  WirePairing pairing(old_list);
  WireList left;
  for (const ListedWire& wire : new_list.wires) {
    if (pairing.TakeTwin(KeyOf(new_list, wire), wire.key_hash)) continue;
    ListedWire kept = wire;
    kept.key_at = left.keys.size();
    left.keys.append(KeyOf(new_list, wire));
    left.wires.push_back(kept);
  }
  return pairing.Finish(left);
}
