#pragma once

#include <cstddef>
#include <vector>

#include "pins/growable_table.h"
#include "pins/pin_table.h"
#include "run/run_state.h"

// Reads the pin list at run.input_path into run.pins, connector rows left out.
bool LoadPins(Run& run, TableFault fault = nullptr);
