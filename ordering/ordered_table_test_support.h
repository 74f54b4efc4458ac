// Ordered tables made by hand, for the tests of the stages that take one.
#pragma once

#include <cstddef>
#include <numeric>
#include <utility>

#include "ordering/ordered_table.h"
#include "pins/pin_table.h"

// The SUBNET ids the wire-number merge hands the ordering.
inline ColumnTextIds SubnetIds(const PinTable& table) {
  ColumnTextIds ids;
  ids.ids = TextIds(table, RequiredColumn::SUBNET, ids.texts);
  return ids;
}

// The records in their lines' order, as a sort that found them in order
// leaves them: each sub-net's rank its id, each pin's hash its own.
inline OrderedTable InLineOrder(PinTable pins) {
  OrderedTable table;
  table.order.resize(pins.records.size());
  std::iota(table.order.begin(), table.order.end(), 0u);
  table.subnet_ranks = SubnetIds(pins).ids;
  for (std::size_t k = 0; k < pins.records.size(); ++k) {
    if (IsAbsent(pins.records[k].values[RequiredColumn::SUBNET]))
      table.subnet_ranks[k] = kNoNetRank;
    table.pin_hashes.push_back(PinHash(pins, pins.records[k]));
  }
  table.pins = std::move(pins);
  return table;
}
