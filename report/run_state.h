// What the command line asks of a run, below the stages: the conversion and
// the compare read it alike.
#pragma once

#include <string>
#include <vector>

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
