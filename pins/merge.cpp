#include "pins/merge.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "report/message.h"
#include "report/report.h"
#include "settings/byte_order.h"

namespace {

// The table of lone sub-nets, with the capacity that the messages report.
struct LoneSubnetTable {
  std::vector<LoneSubnet> entries;
  int capacity = 0;
};

// Appends an entry, first growing the table by kTableGrowth when it is full.
TableRoom AppendLoneSubnet(const Reporter& reporter, LoneSubnetTable& table,
                           const LoneSubnet& entry, TableFault fault) {
  const TableRoom room = MakeRoomForOne(reporter, table.entries, table.capacity, fault);
  if (room == TableRoom::kMade) table.entries.push_back(entry);
  return room;
}

}  // namespace

MergedSubnets MergeNetsByWireNumber(const Reporter& reporter, PinTable& pins, TableFault fault) {
  MergedSubnets merged;
  ColumnTextIds& subnets = merged.ids;
  subnets.ids = TextIds(pins, SUBNET, subnets.texts);

  // 1. The lone sub-net table, before the pin table is touched.
  LoneSubnetTable lone;
  if (const TableRoom room = CreateTable(reporter, lone.entries, lone.capacity, fault);
      room != TableRoom::kMade) {
    merged.stop = room == TableRoom::kNoneUntold;
    return merged;
  }

  // 2.-3. A SUBNET that occurs once is a lone sub-net. Counting each distinct
  // SUBNET finds them without sorting or moving the pins; the table keeps its
  // order, which the ordering's ties by file order make immaterial.
  // A pin without a sub-net is in no net, and one without a wire number
  // shares it with no other pin: neither is merged.
  {
    std::vector<std::uint32_t> occurrences(subnets.texts.size(), 0);
    for (std::uint32_t id : subnets.ids) ++occurrences[id];
    for (std::size_t i = 0; i < subnets.ids.size(); ++i) {
      if (occurrences[subnets.ids[i]] != 1) continue;
      const PinRecord& pin = pins.records[i];
      if (IsAbsent(pin.values[SUBNET]) || IsAbsent(pin.values[SENBAN])) continue;
      LoneSubnet entry{pin.values[SUBNET], pin.values[SENBAN], static_cast<std::int32_t>(i)};
      if (const TableRoom room = AppendLoneSubnet(reporter, lone, entry, fault);
          room != TableRoom::kMade) {
        merged.stop = room == TableRoom::kNoneUntold;
        return merged;
      }
    }
  }

  // 4. By SENBAN, then SUBNET, both in byte order; each SUBNET occurs once.
  // Sorted by the texts' heads first: most comparisons then read no text.
  // The entries stay where they are and are walked in the order of their
  // keys: merging a million lone sub-nets peaked at 170 MB so, not 180 MB.
  auto text = [&pins](TextRef ref) { return Text(pins, ref); };
  struct Keyed {
    std::uint64_t senban_head;
    std::uint64_t subnet_head;
    std::uint32_t entry;  // in the lone sub-net table
  };
  std::vector<Keyed> keyed;
  keyed.reserve(lone.entries.size());
  for (std::size_t k = 0; k < lone.entries.size(); ++k) {
    const LoneSubnet& entry = lone.entries[k];
    keyed.push_back({ByteOrderHead(text(entry.SENBAN)), ByteOrderHead(text(entry.SUBNET)),
                     static_cast<std::uint32_t>(k)});
  }
  auto entry_at = [&](std::size_t k) -> const LoneSubnet& { return lone.entries[keyed[k].entry]; };
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.senban_head != b.senban_head) return a.senban_head < b.senban_head;
    const LoneSubnet& x = lone.entries[a.entry];
    const LoneSubnet& y = lone.entries[b.entry];
    int order = CompareByteOrder(text(x.SENBAN), text(y.SENBAN));
    if (order != 0) return order < 0;
    if (a.subnet_head != b.subnet_head) return a.subnet_head < b.subnet_head;
    return CompareByteOrder(text(x.SUBNET), text(y.SUBNET)) < 0;
  });

  // 5. Every entry after the first of its wire number takes that first one's
  // SUBNET. The text is in the pool already, so the reference is shared.
  TextRef run_senban;
  TextRef run_subnet;
  std::uint32_t run_subnet_id = 0;
  std::size_t run_start = 0;
  auto note_run = [&](std::size_t run_end) {
    if (run_end - run_start < 2) return;
    for (std::size_t j = run_start; j < run_end; ++j) {
      merged.joined.push_back(static_cast<std::uint32_t>(entry_at(j).pin_index));
    }
  };
  for (std::size_t k = 0; k < keyed.size(); ++k) {
    const LoneSubnet& entry = entry_at(k);
    if (k == 0 || text(entry.SENBAN) != text(run_senban)) {
      note_run(k);
      run_start = k;
      run_senban = entry.SENBAN;
      run_subnet = entry.SUBNET;
      run_subnet_id = subnets.ids[entry.pin_index];
    } else {
      pins.records[entry.pin_index].values[SUBNET] = run_subnet;
      subnets.ids[entry.pin_index] = run_subnet_id;
    }
  }
  note_run(keyed.size());
  std::sort(merged.joined.begin(), merged.joined.end());
  return merged;
}
