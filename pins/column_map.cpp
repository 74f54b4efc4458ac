#include "pins/column_map.h"

bool MapColumns(Run&, const std::string&) { return true; }
std::int32_t DecimalValue(std::string_view) { return 0; }
