// What every stage of one run may use: the services (disk, host, system
// rules, the report file) and the command line's values. The stages' own data
// passes from one to the next as values. A new Run is a fresh process as far
// as the stages can tell, so tests and fuzzers drive whole runs in one process.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/system_rules.h"

// How long a run waits for another run in its folder to let go of the
// folder's lock (the messages say so).
inline constexpr std::chrono::seconds kFolderLockWait{60};

struct Run {
  Run(Disk& disk_in, Host& host_in, const SystemRules& rules_in = NativeRules())
      : disk(disk_in), host(host_in), rules(rules_in) {}

  Disk& disk;
  Host& host;
  const SystemRules& rules;

  // Set by ParseCommandLine.
  std::string input_path;
  std::string input_folder;
  std::string profile_name = "DEDODERA";
  std::string follow_up_program_name;
  bool show_result = true;

  // Set by ResolveFileNames.
  std::string work_file_path;
  std::string report_file_path;

  // Set when ReportError could not write the report file: the run must end at
  // once with exit code 1.
  bool report_failed = false;

  // A large pin list is read in two halves on two threads, and the From-To
  // list written in stretches of about this size; a list smaller than two
  // stretches is read in one go. Tests lower it to take those ways with small
  // lists.
  std::int64_t stretch_bytes = std::int64_t{4} << 20;

  // Tests shorten it.
  std::chrono::milliseconds lock_wait = kFolderLockWait;
};
