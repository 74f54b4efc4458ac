#include "ordering/order_pins.h"

#include "platform/large_pages.h"

void OrderPins(PinTable& pins) {
  // The ordering makes a run's peak of memory: what the stages before it
  // freed and the heap kept for reuse is given back first, and what it
  // freed itself before the list is written.
  ReleaseFreeMemory();
  SortPins(pins);
  ChainBranchSegments(pins);
  ReleaseFreeMemory();
}
