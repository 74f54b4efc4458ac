// Joins the single-pin sub-nets that carry one wire number into one net.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pins/growable_table.h"
#include "pins/pin_table.h"
#include "report/report.h"
#include "settings/byte_order.h"

// A sub-net that holds exactly one pin of the table.
struct LoneSubnet {
  TextRef subnet;
  TextRef senban;
  std::int32_t pin_index = 0;  // in the pin table
};

// What the merge gives the ordering: each record's SUBNET id among the
// distinct texts after the merge, and whether the run must stop.
struct MergedSubnets {
  ColumnTextIds ids;
  // The records the merge joined to others, in table order: every pin of
  // each group of two or more lone sub-nets with one wire number.
  std::vector<std::uint32_t> joined;
  // A lone sub-net table that could not be had is reported and the run goes
  // on unmerged; when that report cannot be written, the run stops.
  bool stop = false;
};

// Gives every lone sub-net the SUBNET of the lone sub-net that comes first in
// byte order among those with the same wire number. A lone sub-net without a
// wire number keeps its SUBNET, and a pin without a SUBNET is no lone sub-net.
// The pins keep their places.
MergedSubnets MergeNetsByWireNumber(const Reporter& reporter, PinTable& pins,
                                    TableFault fault = nullptr);
