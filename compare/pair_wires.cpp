#include "compare/pair_wires.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_map.h"

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// Queues of wires, one per text (a key, the ends, an end): each text's first
// wire in a map, each wire's next in an array. Filled from the last wire to
// the first, so that each queue holds its wires in their order.
class Queues {
 public:
  Queues(std::size_t wires, std::size_t texts) : next_(wires, kNone) {
    // Half the table's room for the many wires of a list (bench/run compare).
    first_.max_load_factor(0.9f);
    first_.reserve(texts);
  }

  void PushFront(std::string_view text, std::uint32_t wire) {
    const auto [at, added] = first_.try_emplace(text, wire);
    if (added) return;
    next_[wire] = at->second;
    at.value() = wire;
  }

  // The first wire of the text's queue, kNone when it is empty or there is none.
  std::uint32_t Front(std::string_view text) const {
    const auto at = first_.find(text);
    return at == first_.end() ? kNone : at->second;
  }

  // The first wire of the text's queue, taken out; kNone when there is none.
  std::uint32_t PopFront(std::string_view text) {
    const auto at = first_.find(text);
    if (at == first_.end() || at->second == kNone) return kNone;
    const std::uint32_t wire = at->second;
    at.value() = next_[wire];
    return wire;
  }

 private:
  // The keys' hashes kept: most probes then skip the texts (bench/run compare).
  TextMap<std::uint32_t, std::string_view, TextHash, std::equal_to<std::string_view>, true> first_;
  std::vector<std::uint32_t> next_;
};

std::uint32_t Narrow(std::size_t wire) {
  assert(wire < kNone);
  return static_cast<std::uint32_t>(wire);
}

}  // namespace

struct WirePairing::Tables {
  std::optional<Queues> same;  // the old wires left, by their keys
  std::vector<bool> old_paired;
};

WirePairing::WirePairing(const WireList& old_list)
    : old_list_(old_list), tables_(std::make_unique<Tables>()) {
  const std::size_t old_count = old_list.wires.size();
  tables_->same.emplace(old_count, old_count);
  for (std::size_t i = old_count; i-- > 0;) {
    tables_->same->PushFront(KeyOf(old_list, old_list.wires[i]), Narrow(i));
  }
  tables_->old_paired.assign(old_count, false);
}

WirePairing::~WirePairing() = default;

bool WirePairing::TakeTwin(std::string_view key) {
  const std::uint32_t i = tables_->same->PopFront(key);
  if (i == kNone) return false;
  tables_->old_paired[i] = true;
  return true;
}

Comparison WirePairing::Finish(const WireList& new_left) {
  const std::size_t old_count = old_list_.wires.size();
  std::vector<bool>& old_paired = tables_->old_paired;
  tables_->same.reset();
  const auto old_wire = [this](std::size_t i) -> const ListedWire& { return old_list_.wires[i]; };

  // Between the same ends: changed.
  std::size_t old_left = 0;
  for (std::size_t i = 0; i < old_count; ++i) old_left += !old_paired[i];
  Queues by_ends(old_count, old_left);
  for (std::size_t i = old_count; i-- > 0;) {
    if (!old_paired[i]) by_ends.PushFront(EndsOf(old_list_, old_wire(i)), Narrow(i));
  }
  std::vector<WireChange> in_new_order;
  std::vector<std::size_t> added;     // in new_left.wires, in the new list's order
  std::vector<std::size_t> added_at;  // in in_new_order
  for (std::size_t k = 0; k < new_left.wires.size(); ++k) {
    const ListedWire& wire = new_left.wires[k];
    const std::string_view ends = EndsOf(new_left, wire);
    const std::uint32_t i = by_ends.PopFront(ends);
    if (i == kNone) {
      added.push_back(k);
      added_at.push_back(in_new_order.size());
      in_new_order.push_back({Change::kAdded, kNoWire, wire.place, -1, wire.row_at});
      continue;
    }
    old_paired[i] = true;
    in_new_order.push_back({Change::kChanged, i, wire.place, old_wire(i).row_at, wire.row_at});
  }

  // One end the same and the attributes: moved. Each added wire is queued
  // by each of its ends followed by its attributes, as node 2a (the lesser
  // end) and 2a + 1 (the other, unless it is the same).
  const auto end_text = [](const WireList& list, const ListedWire& wire, int end,
                           std::string& text) {
    text.assign(EndOf(list, wire, end));
    text.append(AttributesOf(list, wire));
  };
  std::size_t texts_size = 0;
  for (std::size_t k : added) {
    const ListedWire& wire = new_left.wires[k];
    texts_size += wire.ends_length + 2 * (wire.key_length - wire.ends_length);
  }
  std::string texts;  // the queues' texts, which must not move
  texts.reserve(texts_size);
  Queues by_end(2 * added.size(), 2 * added.size());
  std::string text;
  for (std::size_t a = added.size(); a-- > 0;) {
    const ListedWire& wire = new_left.wires[added[a]];
    for (int end : {1, 0}) {
      if (end == 1 && EndOf(new_left, wire, 0) == EndOf(new_left, wire, 1)) continue;
      end_text(new_left, wire, end, text);
      const std::size_t at = texts.size();
      texts += text;
      by_end.PushFront(std::string_view(texts).substr(at, text.size()), Narrow(2 * a + end));
    }
  }
  std::vector<bool> taken(added.size(), false);
  for (std::size_t i = 0; i < old_count; ++i) {
    if (old_paired[i]) continue;
    std::uint32_t best = kNone;
    std::string best_text;
    for (int end : {0, 1}) {
      end_text(old_list_, old_wire(i), end, text);
      // A queue keeps the wires the other end's queue took, until they come first.
      std::uint32_t node;
      while ((node = by_end.Front(text)) != kNone && taken[node / 2]) by_end.PopFront(text);
      if (node != kNone && (best == kNone || node / 2 < best / 2)) {
        best = node;
        best_text = text;
      }
    }
    if (best == kNone) continue;
    by_end.PopFront(best_text);
    taken[best / 2] = true;
    old_paired[i] = true;
    WireChange& change = in_new_order[added_at[best / 2]];
    change.change = Change::kMoved;
    change.old_wire = i;
    change.old_row_at = old_wire(i).row_at;
  }

  Comparison comparison;
  for (std::size_t i = 0; i < old_count; ++i) {
    if (old_paired[i]) continue;
    comparison.changes.push_back({Change::kRemoved, i, kNoWire, old_wire(i).row_at, -1});
  }
  comparison.changes.insert(comparison.changes.end(), in_new_order.begin(), in_new_order.end());
  for (const WireChange& change : comparison.changes) {
    switch (change.change) {
      case Change::kRemoved:
        ++comparison.removed;
        break;
      case Change::kAdded:
        ++comparison.added;
        break;
      case Change::kChanged:
        ++comparison.changed;
        break;
      case Change::kMoved:
        ++comparison.moved;
        break;
    }
  }
  return comparison;
}

Comparison CompareWires(const WireList& old_list, const WireList& new_list) {
  WirePairing pairing(old_list);
  WireList left;
  for (const ListedWire& wire : new_list.wires) {
    if (pairing.TakeTwin(KeyOf(new_list, wire))) continue;
    ListedWire kept = wire;
    kept.key_at = left.keys.size();
    left.keys.append(KeyOf(new_list, wire));
    left.wires.push_back(kept);
  }
  return pairing.Finish(left);
}
