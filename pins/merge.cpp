#include "pins/merge.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "report/message.h"
#include "report/report.h"
#include "settings/byte_order.h"

using enum RequiredColumn;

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
  // Sorted by the texts' heads (and the wire numbers' lengths) first: most
  // comparisons, and most steps of the walk below, then read no text
  // (bench/run hostile, lone). The entries stay where they are and are
  // walked in the order of their keys.
  auto text = [&pins](TextRef ref) { return Text(pins, ref); };
  struct Keyed {
    std::uint64_t senban_head;
    std::uint64_t subnet_head;
    std::uint32_t senban_size;
    std::uint32_t entry;  // in the lone sub-net table
  };
  std::vector<Keyed> keyed;
  keyed.reserve(lone.entries.size());
  for (std::size_t k = 0; k < lone.entries.size(); ++k) {
    const std::string_view senban = text(lone.entries[k].senban);
    keyed.push_back({ByteOrderHead(senban), ByteOrderHead(text(lone.entries[k].subnet)),
                     static_cast<std::uint32_t>(senban.size()), static_cast<std::uint32_t>(k)});
  }
  // Wire numbers in byte order: where the heads are equal and one is no
  // longer than its head, it begins the other.
  auto compare_senban = [&](const Keyed& a, const Keyed& b) {
    if (a.senban_head != b.senban_head) return a.senban_head < b.senban_head ? -1 : 1;
    if (std::min(a.senban_size, b.senban_size) <= 8) {
      return a.senban_size == b.senban_size ? 0 : a.senban_size < b.senban_size ? -1 : 1;
    }
    return CompareByteOrder(text(lone.entries[a.entry].senban), text(lone.entries[b.entry].senban));
  };
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (const int order = compare_senban(a, b); order != 0) return order < 0;
    if (a.subnet_head != b.subnet_head) return a.subnet_head < b.subnet_head;
    return CompareByteOrder(text(lone.entries[a.entry].subnet),
                            text(lone.entries[b.entry].subnet)) < 0;
  });

  // 5. Every entry after the first of its wire number takes that first one's
  // SUBNET. The text is in the pool already, so the reference is shared.
  std::vector<bool> joined(pins.records.size());
  for (std::size_t run = 0, end = 0; run < keyed.size(); run = end) {
    const LoneSubnet& first = lone.entries[keyed[run].entry];
    const std::uint32_t subnet_id = subnets.ids[first.pin_index];
    for (end = run + 1; end < keyed.size() && compare_senban(keyed[run], keyed[end]) == 0; ++end) {
      const LoneSubnet& entry = lone.entries[keyed[end].entry];
      pins.records[entry.pin_index].values[SUBNET] = first.subnet;
      subnets.ids[entry.pin_index] = subnet_id;
      joined[entry.pin_index] = true;
    }
    if (end - run > 1) joined[first.pin_index] = true;
  }
  for (std::size_t i = 0; i < joined.size(); ++i) {
    if (joined[i]) merged.joined.push_back(static_cast<std::uint32_t>(i));
  }
  return merged;
}
