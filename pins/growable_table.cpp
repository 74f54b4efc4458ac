/*
 * Fills a table's failure pattern with the capacity, then the entry size, and reports it as an
 * error.
 */
#include "pins/growable_table.h"

#include <string>

#include "report/report.h"

bool ReportTableFailure(const Reporter& reporter, std::string_view pattern, std::int64_t capacity,
                        std::size_t entry_size) {
  return ReportError(reporter,
                     FillMessage(pattern, {std::to_string(capacity), std::to_string(entry_size)}));
}
