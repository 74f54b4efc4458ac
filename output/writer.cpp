#include "output/writer.h"

bool WriteFromToList(Run&) { return false; }
std::string NumberText(std::int64_t, std::int64_t, std::int64_t) { return {}; }
std::string_view CellValueByName(const Run&, std::string_view, std::string_view) { return {}; }
