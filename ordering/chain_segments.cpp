#include "ordering/chain_segments.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <vector>

#include "platform/text_map.h"
#include "settings/byte_order.h"

using enum RequiredColumn;

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// The end pins of segments by key: ends whose SYMHANDLE and PINNO are the
// same bytes share an id. Keyed by place, hashed by the pin hash the sort
// kept.
class EndKeys {
 public:
  explicit EndKeys(const OrderedTable& table) : ids_(0, PlaceHash{&table}, SameEnd{&table}) {}

  std::uint32_t Id(std::uint32_t place) {
    return ids_.try_emplace(place, static_cast<std::uint32_t>(ids_.size())).first->second;
  }
  std::size_t count() const { return ids_.size(); }

 private:
  struct PlaceHash {
    const OrderedTable* table;
    std::size_t operator()(std::uint32_t place) const { return table->pin_hashes[place]; }
  };
  struct SameEnd {
    const OrderedTable* table;
    bool operator()(std::uint32_t a, std::uint32_t b) const {
      const PinTable& pins = table->pins;
      const PinRecord& x = RecordAt(*table, a);
      const PinRecord& y = RecordAt(*table, b);
      return Value(pins, x, SYMHANDLE) == Value(pins, y, SYMHANDLE) &&
             Value(pins, x, PINNO) == Value(pins, y, PINNO);
    }
  };

  TextMap<std::uint32_t, std::uint32_t, PlaceHash, SameEnd, /*kStoreHash=*/true> ids_;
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

// The table's positions in SUBNET runs: sorted, the pins of one SUBNET lie
// side by side, so each run is read once, at its first.
class SubnetRuns {
 public:
  explicit SubnetRuns(const OrderedTable& table)
      : table_(table), count_(static_cast<std::uint32_t>(PlaceCount(table))) {
    assert(PlaceCount(table) <= UINT32_MAX);  // records are counted in an int
  }

  std::uint32_t count() const { return count_; }
  std::string_view Subnet(std::uint32_t position) const {
    return Value(table_.pins, RecordAt(table_, position), SUBNET);
  }
  // The next position whose SUBNET differs.
  std::uint32_t Next(std::uint32_t position) const {
    const std::vector<std::uint32_t>& ranks = table_.subnet_ranks;
    do ++position;
    while (position < count_ && ranks[position] == ranks[position - 1]);
    return position;
  }

 private:
  const OrderedTable& table_;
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
  return {first_beyond(0), first_beyond(1)};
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
  segments.pins.reserve(block.end - block.begin);
  // Each run of one SUBNET is a group already: only the runs are ordered,
  // each by its name read once and led by its first bytes as a number, which
  // spares most comparisons a miss (bench/run hostile, segments).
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
  segments.start.push_back(static_cast<std::uint32_t>(segments.pins.size()));
  return segments;
}

// 3. Chaining: the block's positions in their new order. Each step takes the
// smallest remaining segment that fits either end of the chain; a segment
// fitting both is appended.
std::vector<std::uint32_t> ChainSegments(const OrderedTable& table, const Segments& segments) {
  // Each segment's first and last pin as a key id.
  const std::uint32_t count = segments.count();
  EndKeys keys(table);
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

void ChainBranchSegments(OrderedTable& table) {
  const SubnetRuns runs(table);
  const BranchBlock block = FindBranchBlock(runs);
  if (block.begin == block.end) return;
  const std::vector<std::uint32_t> laid_down = ChainSegments(table, GroupSegments(runs, block));
  Reorder(table.order, block, laid_down);
  Reorder(table.subnet_ranks, block, laid_down);
  Reorder(table.pin_hashes, block, laid_down);
}
