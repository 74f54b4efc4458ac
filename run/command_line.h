#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/run_compare.h"
#include "platform/services.h"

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

// Reads the command line's values. `tail` is the command line after the
// program's name; `args` are the arguments after the program's name. None
// when the pin list is not there, with its message shown, and for a compare's
// command line, which is never a conversion.
std::optional<CommandLine> ParseCommandLine(const Services& services, std::string_view tail,
                                            const std::vector<std::string>& args);

// What a command line that asks for a compare (-c or --compare on POSIX, /c
// on Windows, anywhere a switch may be) asks of it; none for a conversion.
std::optional<CompareRequest> CompareAskedFor(const SystemRules& rules,
                                              const std::vector<std::string>& args);

// The command line after the program's name, quoted or not, and the blanks
// and tabs that follow it: Windows hands a program its whole command line.
std::string CommandLineTail(std::string_view line);

// What `fromto --version` or `fromto --help` prints on Linux, when that switch
// is the whole command line; nothing for any other command line, which is a run.
std::optional<std::string> InformationAskedFor(const std::vector<std::string>& args);
