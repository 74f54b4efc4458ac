#include <windows.h>

#include <cstdlib>

#include "platform/entry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ProgramStart start;
  start.command_line = GetCommandLineA();
  for (int i = 1; i < __argc; ++i) start.args.emplace_back(__argv[i]);
  return ProgramMain(start);
}
