#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run_state.h"

// The whole run; returns the process's exit code (0 or 1).
int RunProgram(Run& run, std::string_view tail, const std::vector<std::string>& args);

// Stages of the run sequence defined here.
bool ResolveFileNames(Run& run);
bool ReplaceInput(Run& run);
bool RunFollowUpProgram(Run& run);
