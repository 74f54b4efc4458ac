#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "run/run_state.h"

// Reads the profile's column, header and output settings into the run.
// Reports each missing required column; fails only when a report fails.
bool MapColumns(Run& run, const std::string& profile_name);

// Decimal value of a first-number text: leading white space, optional sign,
// digits up to the first other byte; 0 without digits; saturated to 32 bits.
std::int32_t DecimalValue(std::string_view text);
