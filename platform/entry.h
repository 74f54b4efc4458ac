// What the operating system hands the program at its start. The entry point
// of each system (entry-posix.cpp, entry-win32.cpp) gathers it, allocating
// nothing, and calls ProgramMain, which the program defines: the system's
// glue knows nothing of the run.
#pragma once

struct ProgramStart {
  int argc = 0;  // the arguments, the program's name first
  char** argv = nullptr;
  // The whole command line as the system keeps it, where it keeps one
  // (Windows); null where the arguments are all there is.
  const char* command_line = nullptr;
  // Whether the program writes to a console, where --help and --version are
  // answered.
  bool console = false;
};

// The whole program; returns the process's exit code.
int ProgramMain(const ProgramStart& start);
