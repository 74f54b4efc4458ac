// The report of a compare, for the wire shop: the list's titles, one item per
// wire removed, added, changed or moved, with the cells that changed named,
// and the counts.
#pragma once

#include <functional>
#include <string_view>

#include "compare/pair_wires.h"
#include "compare/wire_list.h"

// The rows the report shows, read again from the two lists; each cuts into
// the shape's cells.
struct ShownRows {
  ListRows old_rows;
  ListRows new_rows;
};

// The report's lines, Shift-JIS, each ending with an LF, handed to `put` a
// batch of whole lines at a time; false as soon as `put` is.
bool WriteReport(const ListShape& shape, const ShownRows& rows, const Comparison& comparison,
                 const std::function<bool(std::string_view)>& put);
