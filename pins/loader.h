#pragma once

#include "run/run_state.h"

// Reads the pin list at run.InputPath into run.pins, connector rows left out.
bool LoadPins(Run& run);
