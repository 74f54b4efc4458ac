// The walk over the ordered table that gives the From-To list's wire rows,
// for the list and for the workbook beside it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ordering/ordered_table.h"
#include "pins/kept_columns.h"
#include "pins/row_values.h"

// Calls visit(from_values, to_values, counter) for each wire row of the
// places [begin, end), in order; the first row's counter is `first_counter`.
// A pin that follows itself makes no row.
template <typename Visit>
void ForEachWireRow(const OrderedTable& table, const KeptColumns& kept, std::size_t begin,
                    std::size_t end, std::int64_t first_counter, Visit&& visit) {
  // The records and their texts lie in the pin list's order and are read in
  // the table's: fetched some places ahead, their misses overlap (bench/run
  // hostile, random).
  constexpr std::size_t kRecordsAhead = 16;
  constexpr std::size_t kTextsAhead = 8;
  const PinTable& pins = table.pins;
  // Two sets of values taking turns: the to-pin of one wire is the from-pin of the next.
  std::array<RowValues, 2> values;
  int from = 0;
  std::int64_t counter = first_counter;
  for (std::size_t k = begin; k < end; ++k) {
    if (k + kRecordsAhead < end) __builtin_prefetch(&RecordAt(table, k + kRecordsAhead));
    if (k + kTextsAhead < end) {
      __builtin_prefetch(pins.pool.data() + RecordAt(table, k + kTextsAhead).cells.at);
    }
    const bool wire = k > begin && ContinuesNet(table, k);
    const int target = wire ? 1 - from : from;
    ShownValuesOf(pins, RecordAt(table, k), kept, values[target]);
    if (!wire) continue;
    if (!RepeatsPin(table, k)) {
      visit(values[from], values[target], counter);
      ++counter;
    }
    from = target;
  }
}
