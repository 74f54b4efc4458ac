// What the operating system hands the program at its start. The entry point
// of each system (entry-posix.cpp, entry-win32.cpp) gathers it and calls
// ProgramMain, which the program defines: the system's glue knows nothing of
// the run.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ProgramStart {
  std::vector<std::string> args;  // after the program's name
  // The whole command line as the system keeps it, where it keeps one
  // (Windows); absent where the arguments are all there is.
  std::optional<std::string> command_line;
  // Whether the program writes to a console, where --help and --version are
  // answered.
  bool console = false;
};

// The whole program; returns the process's exit code.
int ProgramMain(const ProgramStart& start);
