#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/run_state.h"
#include "settings/profile.h"

// The whole run; returns the process's exit code (0 or 1). It waits up to
// `lock_wait` for another run in the pin list's folder.
int RunProgram(const Services& services, std::string_view tail,
               const std::vector<std::string>& args,
               std::chrono::milliseconds lock_wait = kFolderLockWait);

// The work and report files' paths, beside the pin list. None, with the
// message to show in `message`, when one of them is the pin list itself.
std::optional<RunFiles> ResolveFileNames(const Services& services, const CommandLine& line,
                                         const SettingsProfile& profile, std::string& message);

// Starts the follow-up program beside this one with the pin list, if the
// command line named one and both are there.
bool RunFollowUpProgram(const Services& services, const CommandLine& line);
