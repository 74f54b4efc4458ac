#include "pins/pin_table.h"

#include <limits>
#include <new>

const std::array<std::string_view, kRequiredColumnCount> kRequiredColumnNames = {
    "SENBAN",    "PAGE",  "SUBNET", "LOC_X",    "LOC_Y",
    "SYMHANDLE", "PINNO", "IDENT",  "BRANCHNO", "BRANCHINDEX"};

TextRef AddText(PinTable& table, std::string_view text) {
  if (text.empty()) return {};
  // References are 32-bit; a pool beyond that is treated as exhausted memory.
  if (table.pool.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::bad_alloc();
  }
  TextRef ref{static_cast<std::uint32_t>(table.pool.size()),
              static_cast<std::uint32_t>(text.size())};
  table.pool.append(text);
  return ref;
}

void SetValue(PinTable& table, PinRecord& record, RequiredColumn column, std::string_view text) {
  record.values[column] = AddText(table, text);
}

void FreePins(PinTable& table) { table = PinTable{}; }
