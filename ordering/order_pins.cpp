#include "ordering/order_pins.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ordering/coordinate.h"
#include "platform/background.h"
#include "platform/large_pages.h"
#include "settings/byte_order.h"
#include "settings/natural_compare.h"

namespace {

// What the sort reads of one record, worked out once (texts as their ranks,
// coordinates as numbers), so the sort compares numbers and moves these small
// keys instead of whole records.
struct SortKey {
  double x = 0;
  double y = 0;
  std::int64_t line_offset = 0;
  std::uint32_t subnet = 0;
  std::uint32_t branch_index = 0;
  std::uint32_t page = 0;
  std::uint32_t index = 0;
};

// The sort's order: a total one, so that every platform's sort gives the same list.
bool SortsBefore(const SortKey& a, const SortKey& b) {
  if (a.subnet != b.subnet) return a.subnet < b.subnet;
  if (a.branch_index != b.branch_index) return a.branch_index < b.branch_index;
  if (a.page != b.page) return a.page < b.page;
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y > b.y;
  // Ties by line offset, then by place in the table.
  if (a.line_offset != b.line_offset) return a.line_offset < b.line_offset;
  return a.index < b.index;
}

}  // namespace

// 1. Sort.
void SortPins(PinTable& pins) {
  const std::vector<PinRecord>& records = pins.records;
  // The sub-net ranks, the costliest key, are worked out beside the others,
  // from the ids the merge kept where it did.
  ColumnTextIds subnet_ids = std::move(pins.subnet_ids);
  pins.subnet_ids = {};
  if (subnet_ids.ids.size() != records.size()) subnet_ids = {};
  Background<std::vector<std::uint32_t>> subnet_ranks([&pins, &subnet_ids] {
    return subnet_ids.ids.empty() ? TextRanks(pins, SUBNET, NetTextSortKey)
                                  : RanksOfIds(std::move(subnet_ids), NetTextSortKey);
  });
  std::vector<SortKey> keys;
  ReserveLarge(keys, records.size());
  keys.resize(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    keys[i].x = ParseCoordinate(Value(pins, records[i], LOC_X));
    keys[i].y = ParseCoordinate(Value(pins, records[i], LOC_Y));
    keys[i].line_offset = records[i].line_offset;
    keys[i].index = static_cast<std::uint32_t>(i);
  }
  auto take_ranks = [&keys](const std::vector<std::uint32_t>& ranks, std::uint32_t SortKey::*rank) {
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i].*rank = ranks[i];
  };
  take_ranks(TextRanks(pins, BRANCHINDEX, NetTextSortKey), &SortKey::branch_index);
  take_ranks(TextRanks(pins, PAGE, PageTextSortKey), &SortKey::page);
  take_ranks(subnet_ranks.Wait(), &SortKey::subnet);

  // Each half sorted on a thread of its own, then merged; the merge gives
  // the records' new order at once.
  const auto at = [&keys](std::size_t k) { return keys.begin() + static_cast<std::ptrdiff_t>(k); };
  ForBothHalves(keys.size(), [&](std::size_t begin, std::size_t end) {
    std::sort(at(begin), at(end), SortsBefore);
  });
  const auto middle = at(keys.size() / 2);
  std::vector<std::uint32_t> from(keys.size());
  pins.subnet_ranks.resize(keys.size());
  auto a = keys.begin();
  auto b = middle;
  for (std::size_t k = 0; k < from.size(); ++k) {
    const bool take_b = b != keys.end() && (a == middle || SortsBefore(*b, *a));
    const SortKey& next = *(take_b ? b++ : a++);
    from[k] = next.index;
    pins.subnet_ranks[k] = next.subnet;
  }
  // Released before the records move (an assignment of {} would keep the memory).
  keys = std::vector<SortKey>();

  // The records gathered in their new order into a second table, by both
  // threads: reads at random, many under way at once, beat moving the
  // records cycle by cycle in place, one miss after another.
  std::vector<PinRecord> sorted;
  ResizeLarge(sorted, records.size());
  ForBothHalves(records.size(), [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) sorted[k] = records[from[k]];
  });
  pins.records.swap(sorted);
}

namespace {

bool IsBranchPin(std::string_view subnet) { return !subnet.empty() && subnet[0] == '*'; }

// SYMHANDLE and PINNO of a segment's end pin; ends match on identical bytes.
struct PinKey {
  std::string_view symhandle;
  std::string_view pinno;
  bool operator==(const PinKey&) const = default;
};

struct PinKeyHash {
  std::size_t operator()(const PinKey& key) const {
    std::hash<std::string_view> hash;
    return hash(key.symhandle) * 31 + hash(key.pinno);
  }
};

constexpr std::uint32_t kNone = UINT32_MAX;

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

}  // namespace

// 2.-4. Collects the branch block, chains its segments and writes it back.
void ChainBranchSegments(PinTable& pins) {
  std::vector<PinRecord>& records = pins.records;
  auto subnet = [&](std::uint32_t position) { return Value(pins, records[position], SUBNET); };

  // With the SUBNET ranks the sort kept, the pins of one SUBNET lie side by
  // side, so each is read once, at the first of its run.
  std::vector<std::uint32_t>& ranks = pins.subnet_ranks;
  const bool ranked = ranks.size() == records.size();
  const auto count = static_cast<std::uint32_t>(records.size());
  auto next_subnet = [&](std::uint32_t position) {
    if (!ranked) return position + 1;
    do ++position;
    while (position < count && ranks[position] == ranks[position - 1]);
    return position;
  };

  std::uint32_t block_start = 0;
  while (block_start < count && !IsBranchPin(subnet(block_start))) {
    block_start = next_subnet(block_start);
  }
  if (block_start == count) return;
  std::uint32_t block_end = block_start;
  while (block_end < count && IsBranchPin(subnet(block_end))) block_end = next_subnet(block_end);

  // The segment map: the block's positions grouped by SUBNET in byte order
  // (not the natural order), each group keeping its sorted order.
  std::vector<std::uint32_t> pins_by_segment;
  std::vector<std::uint32_t> segment_start;  // into pins_by_segment, plus the end
  if (ranked) {
    // Each run of one SUBNET is a group already: only the runs are ordered.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // first, end
    for (std::uint32_t at = block_start; at < block_end; at = next_subnet(at)) {
      runs.emplace_back(at, next_subnet(at));
    }
    std::stable_sort(runs.begin(), runs.end(), [&](const auto& a, const auto& b) {
      return CompareByteOrder(subnet(a.first), subnet(b.first)) < 0;
    });
    pins_by_segment.reserve(block_end - block_start);
    for (const auto& [first, end] : runs) {
      segment_start.push_back(static_cast<std::uint32_t>(pins_by_segment.size()));
      for (std::uint32_t position = first; position < end; ++position) {
        pins_by_segment.push_back(position);
      }
    }
  } else {
    pins_by_segment.resize(block_end - block_start);
    std::iota(pins_by_segment.begin(), pins_by_segment.end(), block_start);
    std::stable_sort(pins_by_segment.begin(), pins_by_segment.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                       return CompareByteOrder(subnet(a), subnet(b)) < 0;
                     });
    for (std::uint32_t k = 0; k < pins_by_segment.size(); ++k) {
      if (k == 0 || subnet(pins_by_segment[k]) != subnet(pins_by_segment[k - 1])) {
        segment_start.push_back(k);
      }
    }
  }
  segment_start.push_back(static_cast<std::uint32_t>(pins_by_segment.size()));
  std::uint32_t segment_count = static_cast<std::uint32_t>(segment_start.size() - 1);

  // Each segment's first and last pin as a key id.
  std::unordered_map<PinKey, std::uint32_t, PinKeyHash> key_ids;
  auto key_id = [&](std::uint32_t position) {
    const PinRecord& pin = records[position];
    PinKey key{Value(pins, pin, SYMHANDLE), Value(pins, pin, PINNO)};
    return key_ids.try_emplace(key, static_cast<std::uint32_t>(key_ids.size())).first->second;
  };
  std::vector<std::uint32_t> first_key(segment_count);
  std::vector<std::uint32_t> last_key(segment_count);
  for (std::uint32_t s = 0; s < segment_count; ++s) {
    first_key[s] = key_id(pins_by_segment[segment_start[s]]);
    last_key[s] = key_id(pins_by_segment[segment_start[s + 1] - 1]);
  }
  SegmentsByEnd by_first(first_key, key_ids.size());
  SegmentsByEnd by_last(last_key, key_ids.size());

  // 3. Chaining. Each step takes the smallest remaining segment that fits
  // either end of the chain; a segment fitting both is appended.
  std::vector<bool> chained(segment_count, false);
  std::vector<std::uint32_t> laid_down;  // block positions in their new order
  laid_down.reserve(pins_by_segment.size());
  auto lay_down = [&](std::uint32_t s) {
    laid_down.insert(laid_down.end(), pins_by_segment.begin() + segment_start[s],
                     pins_by_segment.begin() + segment_start[s + 1]);
  };
  std::vector<std::uint32_t> in_front;  // in the order they were put in front
  std::vector<std::uint32_t> behind;
  for (std::uint32_t start = 0; start < segment_count; ++start) {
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

  // 4. Write-back: the block's records in chain order, their sub-net ranks
  // with them; the rest stay.
  std::vector<PinRecord> block(records.begin() + block_start, records.begin() + block_end);
  for (std::uint32_t k = 0; k < laid_down.size(); ++k) {
    records[block_start + k] = block[laid_down[k] - block_start];
  }
  if (ranked) {
    std::vector<std::uint32_t> block_ranks(ranks.begin() + block_start, ranks.begin() + block_end);
    for (std::uint32_t k = 0; k < laid_down.size(); ++k) {
      ranks[block_start + k] = block_ranks[laid_down[k] - block_start];
    }
  } else {
    ranks.clear();
  }
}

void OrderPins(Run& run) {
  SortPins(run.pins);
  ChainBranchSegments(run.pins);
}
