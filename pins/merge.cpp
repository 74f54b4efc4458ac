#include "pins/merge.h"

#include <algorithm>
#include <string>
#include <utility>

#include "report/message.h"
#include "report/report.h"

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

bool MergeNetsByWireNumber(Run& run, PinTable& pins, TableFault fault) {
  // 1. The lone sub-net table, before the pin table is touched.
  LoneSubnetTable lone;
  if (!CreateTable(run, lone.entries, lone.capacity, fault)) return false;

  // 2.-3. A SUBNET that occurs once is a lone sub-net. Counting each distinct
  // SUBNET finds them without sorting or moving the pins; the table keeps its
  // order, which the ordering's ties by file order make immaterial.
  // A pin without a sub-net is in no net, and one without a wire number
  // shares it with no other pin: neither is merged.
  pins.subnet_ids = {};
  ColumnTextIds subnets;
  subnets.ids = TextIds(pins, SUBNET, subnets.texts);
  {
    std::vector<std::uint32_t> occurrences(subnets.texts.size(), 0);
    for (std::uint32_t id : subnets.ids) ++occurrences[id];
    for (std::size_t i = 0; i < subnets.ids.size(); ++i) {
      if (occurrences[subnets.ids[i]] != 1) continue;
      const PinRecord& pin = pins.records[i];
      if (IsAbsent(pin.values[SUBNET]) || IsAbsent(pin.values[SENBAN])) continue;
      LoneSubnet entry{pin.values[SUBNET], pin.values[SENBAN], static_cast<std::int32_t>(i)};
      if (!AppendLoneSubnet(run, lone, entry, fault)) return false;
    }
  }

  // 4. By SENBAN, then SUBNET, both in byte order; each SUBNET occurs once.
  auto text = [&pins](TextRef ref) { return Text(pins, ref); };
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
  std::uint32_t run_subnet_id = 0;
  for (std::size_t k = 0; k < lone.entries.size(); ++k) {
    const LoneSubnet& entry = lone.entries[k];
    if (k == 0 || text(entry.SENBAN) != text(run_senban)) {
      run_senban = entry.SENBAN;
      run_subnet = entry.SUBNET;
      run_subnet_id = subnets.ids[entry.pin_index];
    } else {
      pins.records[entry.pin_index].values[SUBNET] = run_subnet;
      subnets.ids[entry.pin_index] = run_subnet_id;
    }
  }
  // Up to date with the table, for the sort.
  pins.subnet_ids = std::move(subnets);
  return true;
}
