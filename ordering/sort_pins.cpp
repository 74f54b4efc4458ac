#include "ordering/sort_pins.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ordering/coordinate.h"
#include "platform/memory.h"
#include "settings/natural_compare.h"

using enum RequiredColumn;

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

// A record's coordinates, as the ordering reads them.
struct Coordinates {
  double x = 0;
  double y = 0;
};

// A record of a group, by its coordinates.
struct CoordinatesKey {
  Coordinates at;
  std::uint32_t index = 0;
};

// Within a group: x ascending, y descending, then the place in the table,
// which is the rows' order in the pin list. With the group's keys, a total
// order, so that every platform's sort gives the same list.
bool PlacedBefore(const CoordinatesKey& a, const CoordinatesKey& b) {
  if (a.at.x != b.at.x) return a.at.x < b.at.x;
  if (a.at.y != b.at.y) return a.at.y > b.at.y;
  return a.index < b.index;
}

// Orders each group's records of `from` (group g at group_starts[g] up to
// the next start) by their coordinates. The coordinates are worked out
// first, in table order: read in sorted order, each would cost misses.
void OrderGroupsByCoordinates(const PinTable& pins, const std::vector<std::uint32_t>& group_starts,
                              std::vector<std::uint32_t>& from) {
  std::vector<Coordinates> coordinates;
  coordinates.resize(pins.records.size());
  for (std::size_t i = 0; i < coordinates.size(); ++i) {
    coordinates[i] = {ParseCoordinate(Value(pins, pins.records[i], LOC_X)),
                      ParseCoordinate(Value(pins, pins.records[i], LOC_Y))};
  }
  const std::size_t groups = group_starts.size();
  std::vector<CoordinatesKey> keys;
  for (std::size_t g = 0; g < groups; ++g) {
    const std::size_t first = group_starts[g];
    const std::size_t last = g + 1 < groups ? group_starts[g + 1] : from.size();
    if (last - first < 2) continue;
    keys.clear();
    for (std::size_t k = first; k < last; ++k) keys.push_back({coordinates[from[k]], from[k]});
    std::sort(keys.begin(), keys.end(), PlacedBefore);
    for (std::size_t k = first; k < last; ++k) from[k] = keys[k - first].index;
  }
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

// Records of ranks compared; the sorted keys give the new order, and where
// each group starts.
SortedPlaces SortByComparing(Ranks ranks, std::uint32_t no_net_rank) {
  const std::size_t count = ranks.subnet.size();
  std::vector<SortKey> keys;
  keys.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    keys[i] = {ranks.subnet[i], ranks.branch_index[i], ranks.page[i],
               static_cast<std::uint32_t>(i)};
  }
  ranks = Ranks{};
  std::sort(keys.begin(), keys.end(),
            [](const SortKey& a, const SortKey& b) { return SortsBefore(a, b); });
  SortedPlaces sorted;
  sorted.from.resize(count);
  sorted.subnet_ranks.resize(count);
  const SortKey* previous = nullptr;
  for (std::size_t k = 0; k < count; ++k) {
    const SortKey& next = keys[k];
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
// keeping their order: one counting pass for each eleven bits, the lowest
// first.
void RadixSort(std::vector<std::uint64_t>& keys, int low, int high) {
  constexpr int kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  const std::size_t count = keys.size();
  std::vector<std::uint64_t> sorted;
  std::vector<std::size_t> start(kDigits);
  for (int shift = low; shift < high; shift += kDigitBits) {
    const std::uint64_t mask = (std::uint64_t{1} << std::min(kDigitBits, high - shift)) - 1;
    std::fill(start.begin(), start.end(), 0);
    for (std::uint64_t key : keys) ++start[(key >> shift) & mask];
    std::size_t sum = 0;
    bool moves = true;
    for (std::size_t digit = 0; digit < kDigits; ++digit) {
      // A digit all keys share moves none.
      if (start[digit] == count) moves = false;
      sum += std::exchange(start[digit], sum);
    }
    if (!moves) continue;
    if (sorted.size() != count) sorted.resize(count);
    for (std::uint64_t key : keys) sorted[start[(key >> shift) & mask]++] = key;
    keys.swap(sorted);
  }
}

// The ranks and the record's place packed into one number each, where they
// fit: a radix sort of those numbers orders the records as the comparison
// does, in a few passes over half the bytes (bench/run hostile, sheet and
// random). Nothing when they do not fit.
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
  keys.resize(count);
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
  sorted.from.resize(count);
  sorted.subnet_ranks.resize(count);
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

OrderedTable SortPinsBy(PinTable pins, ColumnTextIds subnet_ids, bool packed) {
  const std::vector<PinRecord>& records = pins.records;
  Ranks ranks;
  ranks.subnet = RanksOfIds(pins, std::move(subnet_ids), AppendNetTextSortKey);
  ranks.branch_index = TextRanks(pins, BRANCHINDEX, AppendNetTextSortKey);
  ranks.page = TextRanks(pins, PAGE, AppendPageTextSortKey);
  std::size_t some_pin_without_net = records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (IsAbsent(records[i].values[SUBNET])) some_pin_without_net = i;
  }
  // The pin hashes in file order, where the writer would read each in table
  // order at a miss.
  std::vector<std::uint32_t> hashes;
  hashes.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) hashes[i] = PinHash(pins, records[i]);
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
  OrderGroupsByCoordinates(pins, sorted.group_starts, sorted.from);
  sorted.group_starts = std::vector<std::uint32_t>();
  ReleaseFreeMemory();

  OrderedTable table;
  table.pin_hashes.resize(records.size());
  for (std::size_t k = 0; k < records.size(); ++k) table.pin_hashes[k] = hashes[sorted.from[k]];
  table.subnet_ranks = std::move(sorted.subnet_ranks);
  table.order = std::move(sorted.from);
  table.pins = std::move(pins);
  return table;
}

}  // namespace

// 1. Sort.
OrderedTable SortPins(PinTable pins, ColumnTextIds subnet_ids) {
  return SortPinsBy(std::move(pins), std::move(subnet_ids), /*packed=*/true);
}

OrderedTable SortPinsByComparing(PinTable pins, ColumnTextIds subnet_ids) {
  return SortPinsBy(std::move(pins), std::move(subnet_ids), /*packed=*/false);
}
