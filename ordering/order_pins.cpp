#include "ordering/order_pins.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ordering/coordinate.h"
#include "platform/background.h"
#include "platform/large_pages.h"
#include "settings/byte_order.h"
#include "settings/natural_compare.h"

namespace {

// What the sort reads of one record, its texts as ranks worked out once, so
// that the sort compares numbers and moves these small keys instead of whole
// records. The coordinates come second, within each run of records equal
// under these three: most such runs are short, and keys without them are
// half the size.
struct SortKey {
  std::uint32_t subnet = 0;
  std::uint32_t branch_index = 0;
  std::uint32_t page = 0;
  std::uint32_t index = 0;
};

bool SameGroup(const SortKey& a, const SortKey& b) {
  return a.subnet == b.subnet && a.branch_index == b.branch_index && a.page == b.page;
}

// Compared as two numbers of two ranks each: fewer branches than four, on
// the sort's hottest line.
bool SortsBefore(const SortKey& a, const SortKey& b) {
  const auto major = [](const SortKey& key) {
    return std::uint64_t{key.subnet} << 32 | key.branch_index;
  };
  const auto minor = [](const SortKey& key) { return std::uint64_t{key.page} << 32 | key.index; };
  if (major(a) != major(b)) return major(a) < major(b);
  return minor(a) < minor(b);
}

// A record's coordinates.
struct Place {
  double x = 0;
  double y = 0;
};

// A record of a group, by its coordinates.
struct PlaceKey {
  Place place;
  std::uint32_t index = 0;
};

// Within a group: x ascending, y descending, then the place in the table,
// which is the rows' order in the pin list. With the group's keys, a total
// order, so that every platform's sort gives the same list.
bool PlacedBefore(const PlaceKey& a, const PlaceKey& b) {
  if (a.place.x != b.place.x) return a.place.x < b.place.x;
  if (a.place.y != b.place.y) return a.place.y > b.place.y;
  return a.index < b.index;
}

// Orders each group's records of `from` (group g at group_starts[g] up to
// the next start) by their coordinates. The coordinates are worked out
// first, in table order: read in sorted order, each would cost misses.
void OrderGroupsByPlace(const PinTable& pins, const std::vector<std::uint32_t>& group_starts,
                        std::vector<std::uint32_t>& from) {
  std::vector<Place> places;
  ResizeLarge(places, pins.records.size());
  ForBothHalves(places.size(), [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      places[i] = {ParseCoordinate(Value(pins, pins.records[i], LOC_X)),
                   ParseCoordinate(Value(pins, pins.records[i], LOC_Y))};
    }
  });
  const std::size_t groups = group_starts.size();
  ForBothHalves(groups, [&](std::size_t begin, std::size_t end) {
    std::vector<PlaceKey> keys;
    for (std::size_t g = begin; g < end; ++g) {
      const std::size_t first = group_starts[g];
      const std::size_t last = g + 1 < groups ? group_starts[g + 1] : from.size();
      if (last - first < 2) continue;
      keys.clear();
      for (std::size_t k = first; k < last; ++k) keys.push_back({places[from[k]], from[k]});
      std::sort(keys.begin(), keys.end(), PlacedBefore);
      for (std::size_t k = first; k < last; ++k) from[k] = keys[k - first].index;
    }
  });
}

// Each record's ranks under the first three sort keys: numbers from 0 in
// the order of their texts, equal for equal texts.
struct Ranks {
  std::vector<std::uint32_t> subnet;
  std::vector<std::uint32_t> branch_index;
  std::vector<std::uint32_t> page;
};

// What the sort gives: the records' new order (from[k] is the record at
// place k), each place's SUBNET rank, and where each group of one SUBNET,
// branch index and sheet begins.
struct SortedPlaces {
  std::vector<std::uint32_t> from;
  std::vector<std::uint32_t> subnet_ranks;
  std::vector<std::uint32_t> group_starts;
};

// Records of ranks compared: each half sorted on a thread of its own, then
// merged; the merge gives the new order at once, and where each group starts.
SortedPlaces SortByComparing(Ranks ranks, std::uint32_t no_net_rank) {
  const std::size_t count = ranks.subnet.size();
  std::vector<SortKey> keys;
  ResizeLarge(keys, count);
  for (std::size_t i = 0; i < count; ++i) {
    keys[i] = {ranks.subnet[i], ranks.branch_index[i], ranks.page[i],
               static_cast<std::uint32_t>(i)};
  }
  ranks = Ranks{};
  const auto at = [&keys](std::size_t k) { return keys.begin() + static_cast<std::ptrdiff_t>(k); };
  ForBothHalves(count, [&](std::size_t begin, std::size_t end) {
    std::sort(at(begin), at(end),
              [](const SortKey& a, const SortKey& b) { return SortsBefore(a, b); });
  });
  const auto middle = at(count / 2);
  SortedPlaces sorted;
  ResizeLarge(sorted.from, count);
  ResizeLarge(sorted.subnet_ranks, count);
  auto a = keys.begin();
  auto b = middle;
  const SortKey* previous = nullptr;
  for (std::size_t k = 0; k < count; ++k) {
    const bool take_b = b != keys.end() && (a == middle || SortsBefore(*b, *a));
    const SortKey& next = *(take_b ? b++ : a++);
    sorted.from[k] = next.index;
    sorted.subnet_ranks[k] = next.subnet == no_net_rank ? kNoNetRank : next.subnet;
    if (!previous || !SameGroup(*previous, next)) {
      sorted.group_starts.push_back(static_cast<std::uint32_t>(k));
    }
    previous = &next;
  }
  return sorted;
}

// Sorts `keys` by their bits from `low` up to `high`, keys equal there
// keeping their order: one pass for each eleven bits, the lowest first, each
// half of the keys counted and moved on a thread of its own, the lower
// half's keys of a digit going before the upper half's.
void RadixSort(std::vector<std::uint64_t>& keys, int low, int high) {
  constexpr int kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  const std::size_t count = keys.size();
  const std::size_t half = count / 2;
  const auto part = [half](std::size_t begin) { return begin < half || half == 0 ? 0 : 1; };
  std::vector<std::uint64_t> sorted;
  for (int shift = low; shift < high; shift += kDigitBits) {
    const std::uint64_t mask = (std::uint64_t{1} << std::min(kDigitBits, high - shift)) - 1;
    std::vector<std::size_t> start[2] = {std::vector<std::size_t>(kDigits, 0),
                                         std::vector<std::size_t>(kDigits, 0)};
    ForBothHalves(count, [&](std::size_t begin, std::size_t end) {
      std::vector<std::size_t>& counts = start[part(begin)];
      for (std::size_t k = begin; k < end; ++k) ++counts[(keys[k] >> shift) & mask];
    });
    std::size_t sum = 0;
    bool moves = true;
    for (std::size_t digit = 0; digit < kDigits; ++digit) {
      // A digit all keys share moves none.
      if (start[0][digit] + start[1][digit] == count) moves = false;
      sum += std::exchange(start[0][digit], sum);
      sum += std::exchange(start[1][digit], sum);
    }
    if (!moves) continue;
    if (sorted.size() != count) ResizeLarge(sorted, count);
    ForBothHalves(count, [&](std::size_t begin, std::size_t end) {
      std::vector<std::size_t>& next = start[part(begin)];
      for (std::size_t k = begin; k < end; ++k) sorted[next[(keys[k] >> shift) & mask]++] = keys[k];
    });
    keys.swap(sorted);
  }
}

// The ranks and the record's place packed into one number each, where they
// fit: a radix sort of those numbers orders the records as the comparison
// does, in a few passes over half the bytes. Nothing when they do not fit.
std::optional<SortedPlaces> SortPacked(Ranks& ranks, std::uint32_t no_net_rank) {
  const std::size_t count = ranks.subnet.size();
  const auto width = [](const std::vector<std::uint32_t>& values) {
    std::uint32_t most = 0;
    for (std::uint32_t value : values) most = std::max(most, value);
    return static_cast<int>(std::bit_width(most));
  };
  const int place_bits = static_cast<int>(std::bit_width(count == 0 ? 0 : count - 1));
  const int page_bits = width(ranks.page);
  const int branch_bits = width(ranks.branch_index);
  const int subnet_bits = width(ranks.subnet);
  const int all_bits = subnet_bits + branch_bits + page_bits + place_bits;
  if (all_bits > 64) return std::nullopt;

  std::vector<std::uint64_t> keys;
  ResizeLarge(keys, count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint64_t key = ranks.subnet[i];
    key = key << branch_bits | ranks.branch_index[i];
    key = key << page_bits | ranks.page[i];
    keys[i] = key << place_bits | i;
  }
  ranks = Ranks{};
  // The places are in order already, and the sort keeps the order of equals.
  RadixSort(keys, place_bits, all_bits);

  SortedPlaces sorted;
  ResizeLarge(sorted.from, count);
  ResizeLarge(sorted.subnet_ranks, count);
  const std::uint64_t place_mask = (std::uint64_t{1} << place_bits) - 1;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint64_t group = keys[k] >> place_bits;
    sorted.from[k] = static_cast<std::uint32_t>(keys[k] & place_mask);
    const auto subnet = static_cast<std::uint32_t>(group >> page_bits >> branch_bits);
    sorted.subnet_ranks[k] = subnet == no_net_rank ? kNoNetRank : subnet;
    if (k == 0 || group != keys[k - 1] >> place_bits) {
      sorted.group_starts.push_back(static_cast<std::uint32_t>(k));
    }
  }
  return sorted;
}

void SortPinsBy(PinTable& pins, bool packed) {
  const std::vector<PinRecord>& records = pins.records;
  // The sub-net ranks, the costliest key, are worked out beside the others,
  // from the ids the merge kept where it did.
  ColumnTextIds subnet_ids = std::move(pins.subnet_ids);
  pins.subnet_ids = {};
  if (subnet_ids.ids.size() != records.size()) subnet_ids = {};
  Background<std::vector<std::uint32_t>> beside([&pins, &subnet_ids] {
    return subnet_ids.ids.empty() ? TextRanks(pins, SUBNET, AppendNetTextSortKey)
                                  : RanksOfIds(std::move(subnet_ids), AppendNetTextSortKey);
  });
  Ranks ranks;
  ranks.branch_index = TextRanks(pins, BRANCHINDEX, AppendNetTextSortKey);
  ranks.page = TextRanks(pins, PAGE, AppendPageTextSortKey);
  std::size_t some_pin_without_net = records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (IsAbsent(records[i].values[SUBNET])) some_pin_without_net = i;
  }
  // The pin hashes too, while the sub-net ranks take longer: in file order,
  // where the writer would read each in table order at a miss.
  std::vector<std::uint32_t> hashes;
  ResizeLarge(hashes, records.size());
  for (std::size_t i = 0; i < records.size(); ++i) hashes[i] = PinHash(pins, records[i]);
  ranks.subnet = beside.Wait();
  // Equal texts have equal ranks: that of one pin without a SUBNET is theirs.
  const std::uint32_t no_net_rank =
      some_pin_without_net < records.size() ? ranks.subnet[some_pin_without_net] : kNoNetRank;

  std::optional<SortedPlaces> packed_sort;
  if (packed) packed_sort = SortPacked(ranks, no_net_rank);
  SortedPlaces sorted =
      packed_sort ? std::move(*packed_sort) : SortByComparing(std::move(ranks), no_net_rank);
  // The sort's keys, and then the coordinates, are the largest blocks the
  // ordering frees: given back at once, each leaves no room at the peak.
  ReleaseFreeMemory();
  pins.subnet_ranks = std::move(sorted.subnet_ranks);
  OrderGroupsByPlace(pins, sorted.group_starts, sorted.from);
  sorted.group_starts = std::vector<std::uint32_t>();
  ReleaseFreeMemory();

  ResizeLarge(pins.pin_hashes, records.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    pins.pin_hashes[k] = hashes[sorted.from[k]];
  }
  pins.order = std::move(sorted.from);
}

}  // namespace

// 1. Sort.
void SortPins(PinTable& pins) { SortPinsBy(pins, /*packed=*/true); }

void SortPinsByComparing(PinTable& pins) { SortPinsBy(pins, /*packed=*/false); }

namespace {

bool IsBranchPin(std::string_view subnet) { return !subnet.empty() && subnet[0] == '*'; }

constexpr std::uint32_t kNone = UINT32_MAX;

// The end pins of segments by key: ends whose SYMHANDLE and PINNO are the
// same bytes share an id. Open addressing on the pin hashes the sort kept,
// the texts read only where two hashes agree.
class EndKeys {
 public:
  EndKeys(const PinTable& pins, std::size_t most) : pins_(pins) {
    std::size_t size = 16;
    while (size < 2 * most) size *= 2;
    slots_.assign(size, Slot{});
  }

  std::uint32_t Id(std::uint32_t position) {
    const PinRecord& pin = RecordAt(pins_, position);
    const std::uint32_t hash = pins_.pin_hashes.size() == pins_.records.size()
                                   ? pins_.pin_hashes[position]
                                   : PinHash(pins_, pin);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.id == kNone) {
        slot = {hash, static_cast<std::uint32_t>(firsts_.size())};
        firsts_.push_back(&pin);
        return slot.id;
      }
      if (slot.hash == hash && SameEnd(*firsts_[slot.id], pin)) return slot.id;
    }
  }
  std::size_t count() const { return firsts_.size(); }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t id = kNone;
  };
  bool SameEnd(const PinRecord& a, const PinRecord& b) const {
    return Value(pins_, a, SYMHANDLE) == Value(pins_, b, SYMHANDLE) &&
           Value(pins_, a, PINNO) == Value(pins_, b, PINNO);
  }

  const PinTable& pins_;
  std::vector<Slot> slots_;
  std::vector<const PinRecord*> firsts_;  // per id, the first end pin found
};

// The segments whose end pin (first or last) has each key, smallest segment
// first, with a cursor past the segments already chained. Finding the
// smallest segment that fits a chain's end is then amortised constant time,
// which gives the same chains as scanning the remaining segments in order.
struct SegmentsByEnd {
  std::vector<std::uint32_t> bucket_start;  // per key id, plus the end
  std::vector<std::uint32_t> cursor;        // per key id
  std::vector<std::uint32_t> segments;

  SegmentsByEnd(const std::vector<std::uint32_t>& end_key, std::size_t key_count)
      : bucket_start(key_count + 1, 0), segments(end_key.size()) {
    for (std::uint32_t key : end_key) ++bucket_start[key + 1];
    std::partial_sum(bucket_start.begin(), bucket_start.end(), bucket_start.begin());
    cursor.assign(bucket_start.begin(), bucket_start.end() - 1);
    std::vector<std::uint32_t> fill = cursor;
    for (std::uint32_t segment = 0; segment < end_key.size(); ++segment) {
      segments[fill[end_key[segment]]++] = segment;
    }
  }

  std::uint32_t Smallest(std::uint32_t key, const std::vector<bool>& chained) {
    std::uint32_t& at = cursor[key];
    while (at < bucket_start[key + 1] && chained[segments[at]]) ++at;
    return at < bucket_start[key + 1] ? segments[at] : kNone;
  }
};

// The table's positions in SUBNET runs: with the ranks the sort kept, the
// pins of one SUBNET lie side by side, so each run is read once, at its first.
class SubnetRuns {
 public:
  explicit SubnetRuns(const PinTable& pins)
      : pins_(pins),
        ranked_(pins.subnet_ranks.size() == pins.records.size()),
        count_(static_cast<std::uint32_t>(pins.records.size())) {}

  bool ranked() const { return ranked_; }
  std::uint32_t count() const { return count_; }
  std::string_view Subnet(std::uint32_t position) const {
    return Value(pins_, RecordAt(pins_, position), SUBNET);
  }
  // The next position whose SUBNET may differ: the next run where runs are known.
  std::uint32_t Next(std::uint32_t position) const {
    if (!ranked_) return position + 1;
    const std::vector<std::uint32_t>& ranks = pins_.subnet_ranks;
    do ++position;
    while (position < count_ && ranks[position] == ranks[position - 1]);
    return position;
  }

 private:
  const PinTable& pins_;
  bool ranked_;
  std::uint32_t count_;
};

// 2. The branch block: the first unbroken run of branch pins, [begin, end).
struct BranchBlock {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// Where a SUBNET stands against the branch pins' "*": the sort orders the
// texts as their first bytes here, a digit counting as '0'.
int SideOfBranchPins(std::string_view subnet) {
  if (subnet.empty() || static_cast<unsigned char>(subnet[0]) < '*') return -1;
  return subnet[0] == '*' ? 0 : 1;
}

BranchBlock FindBranchBlock(const SubnetRuns& runs) {
  BranchBlock block;
  if (runs.ranked()) {
    // Sorted: the branch pins lie together, found in a few reads.
    auto first_beyond = [&runs](int side) {
      std::uint32_t low = 0;
      std::uint32_t high = runs.count();
      while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (SideOfBranchPins(runs.Subnet(middle)) < side) {
          low = middle + 1;
        } else {
          high = middle;
        }
      }
      return low;
    };
    block.begin = first_beyond(0);
    block.end = first_beyond(1);
    return block;
  }
  while (block.begin < runs.count() && !IsBranchPin(runs.Subnet(block.begin))) {
    block.begin = runs.Next(block.begin);
  }
  block.end = block.begin;
  while (block.end < runs.count() && IsBranchPin(runs.Subnet(block.end))) {
    block.end = runs.Next(block.end);
  }
  return block;
}

// The segment map: the block's positions grouped by SUBNET in byte order (not
// the natural order), each group keeping its sorted order.
struct Segments {
  std::vector<std::uint32_t> pins;   // positions, segment after segment
  std::vector<std::uint32_t> start;  // per segment, into pins, plus the end
  std::uint32_t count() const { return static_cast<std::uint32_t>(start.size() - 1); }
  std::uint32_t First(std::uint32_t s) const { return pins[start[s]]; }
  std::uint32_t Last(std::uint32_t s) const { return pins[start[s + 1] - 1]; }
};

Segments GroupSegments(const SubnetRuns& runs, const BranchBlock& block) {
  Segments segments;
  auto byte_order = [&runs](std::uint32_t a, std::uint32_t b) {
    return CompareByteOrder(runs.Subnet(a), runs.Subnet(b)) < 0;
  };
  segments.pins.reserve(block.end - block.begin);
  if (runs.ranked()) {
    // Each run of one SUBNET is a group already: only the runs are ordered,
    // each by its name read once and led by its first bytes as a number.
    struct Group {
      std::uint64_t head;
      std::string_view name;
      std::uint32_t first;
      std::uint32_t end;
    };
    std::vector<Group> groups;
    for (std::uint32_t at = block.begin; at < block.end; at = runs.Next(at)) {
      const std::string_view name = runs.Subnet(at);
      groups.push_back({ByteOrderHead(name), name, at, runs.Next(at)});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
      return a.head != b.head ? a.head < b.head : CompareByteOrder(a.name, b.name) < 0;
    });
    for (const Group& group : groups) {
      segments.start.push_back(static_cast<std::uint32_t>(segments.pins.size()));
      for (std::uint32_t position = group.first; position < group.end; ++position) {
        segments.pins.push_back(position);
      }
    }
  } else {
    segments.pins.resize(block.end - block.begin);
    std::iota(segments.pins.begin(), segments.pins.end(), block.begin);
    std::stable_sort(segments.pins.begin(), segments.pins.end(), byte_order);
    for (std::uint32_t k = 0; k < segments.pins.size(); ++k) {
      if (k == 0 || runs.Subnet(segments.pins[k]) != runs.Subnet(segments.pins[k - 1])) {
        segments.start.push_back(k);
      }
    }
  }
  segments.start.push_back(static_cast<std::uint32_t>(segments.pins.size()));
  return segments;
}

// 3. Chaining: the block's positions in their new order. Each step takes the
// smallest remaining segment that fits either end of the chain; a segment
// fitting both is appended.
std::vector<std::uint32_t> ChainSegments(const PinTable& pins, const Segments& segments) {
  // Each segment's first and last pin as a key id.
  const std::uint32_t count = segments.count();
  EndKeys keys(pins, 2 * std::size_t{count});
  std::vector<std::uint32_t> first_key(count);
  std::vector<std::uint32_t> last_key(count);
  for (std::uint32_t s = 0; s < count; ++s) {
    first_key[s] = keys.Id(segments.First(s));
    last_key[s] = keys.Id(segments.Last(s));
  }
  SegmentsByEnd by_first(first_key, keys.count());
  SegmentsByEnd by_last(last_key, keys.count());

  std::vector<bool> chained(count, false);
  std::vector<std::uint32_t> laid_down;
  laid_down.reserve(segments.pins.size());
  auto lay_down = [&](std::uint32_t s) {
    laid_down.insert(laid_down.end(), segments.pins.begin() + segments.start[s],
                     segments.pins.begin() + segments.start[s + 1]);
  };
  std::vector<std::uint32_t> in_front;  // in the order they were put in front
  std::vector<std::uint32_t> behind;
  for (std::uint32_t start = 0; start < count; ++start) {
    if (chained[start]) continue;
    chained[start] = true;
    std::uint32_t first = start;
    std::uint32_t last = start;
    in_front.clear();
    behind.clear();
    for (;;) {
      std::uint32_t append = by_first.Smallest(last_key[last], chained);
      std::uint32_t prepend = by_last.Smallest(first_key[first], chained);
      if (append == kNone && prepend == kNone) break;
      if (append <= prepend) {
        chained[append] = true;
        behind.push_back(append);
        last = append;
      } else {
        chained[prepend] = true;
        in_front.push_back(prepend);
        first = prepend;
      }
    }
    for (auto it = in_front.rbegin(); it != in_front.rend(); ++it) lay_down(*it);
    lay_down(start);
    for (std::uint32_t s : behind) lay_down(s);
  }
  return laid_down;
}

// 4. Write-back: the block's places in chain order, their sub-net ranks and
// pin hashes with them; the rest stay.
template <typename T>
void Reorder(std::vector<T>& items, const BranchBlock& block,
             const std::vector<std::uint32_t>& laid_down) {
  const std::vector<T> old(items.begin() + block.begin, items.begin() + block.end);
  for (std::uint32_t k = 0; k < laid_down.size(); ++k) {
    items[block.begin + k] = old[laid_down[k] - block.begin];
  }
}

}  // namespace

void ChainBranchSegments(PinTable& pins) {
  const SubnetRuns runs(pins);
  const BranchBlock block = FindBranchBlock(runs);
  if (block.begin == block.end) return;
  const std::vector<std::uint32_t> laid_down = ChainSegments(pins, GroupSegments(runs, block));
  if (pins.order.empty()) {
    pins.order.resize(pins.records.size());
    std::iota(pins.order.begin(), pins.order.end(), 0);
  }
  Reorder(pins.order, block, laid_down);
  if (runs.ranked()) {
    Reorder(pins.subnet_ranks, block, laid_down);
  } else {
    pins.subnet_ranks.clear();
  }
  if (pins.pin_hashes.size() == pins.records.size()) Reorder(pins.pin_hashes, block, laid_down);
}

void OrderPins(PinTable& pins) {
  // The ordering makes a run's peak of memory: what the stages before it
  // freed and the heap kept for reuse is given back first, and what it
  // freed itself before the list is written.
  ReleaseFreeMemory();
  SortPins(pins);
  ChainBranchSegments(pins);
  ReleaseFreeMemory();
}
