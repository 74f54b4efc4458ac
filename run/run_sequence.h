#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/run_state.h"
#include "settings/profile.h"

// The whole run; returns the process's exit code (0 or 1).
int RunProgram(Run& run, std::string_view tail, const std::vector<std::string>& args);

// The work and report files' paths, beside the pin list. False, with the
// message to show in `message`, when one of them is the pin list itself.
bool ResolveFileNames(Run& run, const SettingsProfile& profile, std::string& message);

// Starts the follow-up program beside this one with the pin list, if the
// command line named one and both are there.
bool RunFollowUpProgram(Run& run);
