#include "ordering/order_pins.h"

#include <utility>

#include "platform/memory.h"

OrderedTable OrderPins(PinTable pins, ColumnTextIds subnet_ids) {
  // The ordering makes a run's peak of memory: what the stages before it
  // freed and the heap kept for reuse is given back first, and what it
  // freed itself before the list is written (bench/run hostile, peak RSS).
  ReleaseFreeMemory();
  OrderedTable table = SortPins(std::move(pins), std::move(subnet_ids));
  ChainBranchSegments(table);
  ReleaseFreeMemory();
  return table;
}
