#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/services.h"
#include "run/command_line.h"
#include "run/folder_lock.h"
#include "run/staged.h"
#include "settings/profile.h"

// The files beside the pin list that the run writes, as the profile names them.
struct RunFiles {
  std::string work_file_path;
  std::string report_file_path;
  // The pin list's, given to the files that take its place and to the
  // picture beside it; none where they could not be read.
  std::optional<FileRights> list_rights;
  const FileRights* rights() const { return list_rights ? &*list_rights : nullptr; }
};

// Told the name of each stage of a conversion as it ends ("read", "join",
// "load", "merge", "order", "write", "findings", "picture"); false stops the
// run there, as a stop that shows nothing. For the bench's timings.
using StageObserver = std::function<bool(std::string_view stage)>;

// The whole run; returns the process's exit code (0 or 1). It waits up to
// `lock_wait` for another run in the pin list's folder.
int RunProgram(const Services& services, std::string_view tail,
               const std::vector<std::string>& args,
               std::chrono::milliseconds lock_wait = kFolderLockWait,
               const StageObserver& observe = {});

// The work and report files' paths, beside the pin list, or a stop when one
// of them is the pin list itself.
Staged<RunFiles> ResolveFileNames(const Services& services, const CommandLine& line,
                                  const SettingsProfile& profile);

// Starts the follow-up program beside this one with the pin list, if the
// command line named one and both are there.
bool RunFollowUpProgram(const Services& services, const CommandLine& line);
