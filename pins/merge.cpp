#include "pins/merge.h"

#include <algorithm>
#include <string>

#include "run/message.h"
#include "run/report.h"

namespace {

// The table of lone sub-nets, with the capacity that the messages report.
struct LoneSubnetTable {
  std::vector<LoneSubnet> entries;
  int capacity = 0;
};

// Appends an entry, first growing the table by kTableGrowth when it is full.
// False when it cannot grow (already reported).
bool AppendLoneSubnet(Run& run, LoneSubnetTable& table, const LoneSubnet& entry, TableFault fault) {
  if (!MakeRoomForOne(run, table.entries, table.capacity, fault)) return false;
  table.entries.push_back(entry);
  return true;
}

}  // namespace

bool MergeNetsByWireNumber(Run& run, TableFault fault) {
  PinTable& pins = run.pins;

  // 1. The lone sub-net table, before the pin table is touched.
  LoneSubnetTable lone;
  if (!CreateTable(run, lone.entries, lone.capacity, fault)) return false;

  // 2. Pins by SUBNET in byte order; equal sub-nets by line offset only to
  // keep the result reproducible. Sorted as small keys of ranks, then the
  // records are moved once.
  std::vector<std::uint32_t> subnet_ranks = TextRanks(pins, SUBNET, CompareByteOrder);
  {
    struct Key {
      std::int64_t line_offset;
      std::uint32_t subnet;
      std::uint32_t index;
    };
    std::vector<Key> keys(pins.records.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      keys[i] = {pins.records[i].line_offset, subnet_ranks[i], static_cast<std::uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      if (a.subnet != b.subnet) return a.subnet < b.subnet;
      if (a.line_offset != b.line_offset) return a.line_offset < b.line_offset;
      return a.index < b.index;
    });
    std::vector<std::uint32_t> from(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
      from[k] = keys[k].index;
      subnet_ranks[k] = keys[k].subnet;
    }
    keys = {};
    PermuteRecords(pins.records, from);
  }

  // 3. One pass: runs of equal SUBNET; a run of one pin is a lone sub-net.
  const std::vector<PinRecord>& records = pins.records;
  std::size_t run_start = 0;
  for (std::size_t j = 1; j <= records.size(); ++j) {
    if (j < records.size() && subnet_ranks[j] == subnet_ranks[run_start]) continue;
    if (j - run_start == 1) {
      const PinRecord& pin = records[run_start];
      LoneSubnet entry{pin.values[SUBNET], pin.values[SENBAN],
                       static_cast<std::int32_t>(run_start)};
      if (!AppendLoneSubnet(run, lone, entry, fault)) return false;
    }
    run_start = j;
  }
  subnet_ranks = {};

  // 4. By SENBAN, then SUBNET, both in byte order; each SUBNET occurs once.
  std::string_view pool = pins.pool;
  auto text = [&](TextRef ref) { return pool.substr(ref.begin, ref.size); };
  std::sort(lone.entries.begin(), lone.entries.end(),
            [&](const LoneSubnet& a, const LoneSubnet& b) {
              int order = CompareByteOrder(text(a.SENBAN), text(b.SENBAN));
              if (order != 0) return order < 0;
              return CompareByteOrder(text(a.SUBNET), text(b.SUBNET)) < 0;
            });

  // 5. Every entry after the first of its wire number takes that first one's
  // SUBNET. The text is in the pool already, so the reference is shared.
  TextRef run_senban;
  TextRef run_subnet;
  for (std::size_t k = 0; k < lone.entries.size(); ++k) {
    const LoneSubnet& entry = lone.entries[k];
    if (k == 0 || text(entry.SENBAN) != text(run_senban)) {
      run_senban = entry.SENBAN;
      run_subnet = entry.SUBNET;
    } else {
      pins.records[entry.pin_index].values[SUBNET] = run_subnet;
    }
  }
  return true;
}
