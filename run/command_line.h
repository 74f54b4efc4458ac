#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "report/run_state.h"

// Reads the command line's values. `tail` is the command line after the
// program's name; `args` are the arguments after the program's name. None
// when the pin list is not there, with its message shown, and for a compare's
// command line, which is never a conversion.
std::optional<CommandLine> ParseCommandLine(const Services& services, std::string_view tail,
                                            const std::vector<std::string>& args);

// The values of a command line that asks for a compare (-c or --compare on
// POSIX, /c on Windows, anywhere a switch may be); none for a conversion.
std::optional<CommandLine> CompareAskedFor(const SystemRules& rules,
                                           const std::vector<std::string>& args);

// The command line after the program's name, quoted or not, and the blanks
// and tabs that follow it: Windows hands a program its whole command line.
std::string CommandLineTail(std::string_view line);

// What `fromto --version` or `fromto --help` prints on Linux, when that switch
// is the whole command line; nothing for any other command line, which is a run.
std::optional<std::string> InformationAskedFor(const std::vector<std::string>& args);
