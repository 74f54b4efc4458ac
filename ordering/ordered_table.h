// The ordering's result, which the design checks and the writer walk: the
// pin table with its records' order and, per place, what telling nets and
// pins apart takes, so that neither reads texts it need not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pins/pin_table.h"

struct OrderedTable {
  PinTable pins;
  // order[k] is the record at place k, so that a million records need not move.
  std::vector<std::uint32_t> order;
  // Per place: the record's SUBNET rank, equal for equal texts only, and
  // kNoNetRank for a record without a SUBNET.
  std::vector<std::uint32_t> subnet_ranks;
  // Per place: the record's PinHash.
  std::vector<std::uint32_t> pin_hashes;
};

inline std::size_t PlaceCount(const OrderedTable& table) { return table.order.size(); }

// The record at place k.
inline const PinRecord& RecordAt(const OrderedTable& table, std::size_t k) {
  return table.pins.records[table.order[k]];
}

// Whether the record at place k belongs to the net of the one at k - 1, as
// the From-To list walks the table. A record without a SUBNET belongs to no
// net, however many lie side by side.
inline bool ContinuesNet(const OrderedTable& table, std::size_t k) {
  return k > 0 && table.subnet_ranks[k] == table.subnet_ranks[k - 1] &&
         table.subnet_ranks[k] != kNoNetRank;
}

// Whether the records at places k - 1 and k are one pin (IsOnePin), their
// texts read only where their hashes agree.
inline bool RepeatsPin(const OrderedTable& table, std::size_t k) {
  return table.pin_hashes[k] == table.pin_hashes[k - 1] &&
         IsOnePin(table.pins, RecordAt(table, k - 1), RecordAt(table, k));
}
