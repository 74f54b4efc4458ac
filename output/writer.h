#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/run_state.h"

// Writes the From-To list into the work file. True only when it is complete:
// all three files opened, every row written, every pin's line read back and
// the work file closed without error. On false the caller removes the work file.
bool WriteFromToList(Run& run);

// The number cell's text for row counter `counter` (without quotes and tab).
std::string NumberText(std::int64_t first_number, std::int64_t width, std::int64_t counter);

// The value of the column `name` (exact bytes) in a pin-list line.
std::string_view CellValueByName(const Run& run, std::string_view line, std::string_view name);
