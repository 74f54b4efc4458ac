// What the stages of one run share: the system's services, the command
// line's values and the files the run writes beside the pin list. Each is
// plain data handed to the stages that need it; the stages' own data passes
// from one to the next as values, and their failures as return values. A
// new run is a fresh process as far as the stages can tell, so tests and
// fuzzers drive whole runs in one process.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/system_rules.h"

// How long a run waits for another run in its folder to let go of the
// folder's lock (the messages say so).
inline constexpr std::chrono::seconds kFolderLockWait{60};

class WorkbookFile;
// Opens a workbook to be written at `path` (the system's path), its
// temporary files in `folder`, dated `created` (seconds since 1970 UTC);
// null when it cannot be.
using WorkbookOpener = std::function<std::unique_ptr<WorkbookFile>(
    const std::string& path, const std::string& folder, std::int64_t created)>;

struct Services {
  Disk& disk;
  Host& host;
  const SystemRules& rules;
  // Tests give their own; when empty, libxlsxwriter writes the workbook.
  WorkbookOpener open_workbook = {};
};

// A run converts a pin list, or compares two From-To lists (-c OLD NEW).
enum class RunMode { kConvert, kCompare };

// What the command line asks for.
struct CommandLine {
  RunMode mode = RunMode::kConvert;
  // The pin list; for a compare, a path beside its two lists, which it refuses.
  std::string input_path;
  std::string input_folder;
  std::string profile_name = "DEDODERA";
  std::string follow_up_program_name;
  bool show_result = true;
  // A compare's old and new From-To lists: the arguments after its switch,
  // fewer than two when the command line ends before.
  std::vector<std::string> list_paths;
};

// The files beside the pin list that the run writes, as the profile names them.
struct RunFiles {
  std::string work_file_path;
  std::string report_file_path;
  // The pin list's, given to the files that take its place and to the
  // picture beside it; none where they could not be read.
  std::optional<FileRights> list_rights;
  const FileRights* rights() const { return list_rights ? &*list_rights : nullptr; }
};
