// Joins the single-pin sub-nets that carry one wire number into one net.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pins/growable_table.h"
#include "pins/pin_table.h"
#include "report/run_state.h"
#include "settings/byte_order.h"

// A sub-net that holds exactly one pin of the table.
struct LoneSubnet {
  TextRef SUBNET;
  TextRef SENBAN;
  std::int32_t pin_index = 0;  // in the pin table
};

// Gives every lone sub-net the SUBNET of the lone sub-net that comes first in
// byte order among those with the same wire number. A lone sub-net without a
// wire number keeps its SUBNET, and a pin without a SUBNET is no lone sub-net.
// The pins keep their places. False when the lone sub-net table could not be
// obtained or grown (reported; the run goes on without the merge) or the
// report could not be written (run.report_failed is then set).
bool MergeNetsByWireNumber(Run& run, PinTable& pins, TableFault fault = nullptr);
