/*
 * Takes the split arguments from the C runtime, since WinMain's parameters lack them, adds the raw
 * command line and leaves `console` false.
 */
#include <windows.h>

#include <cstdlib>

#include "platform/entry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ProgramStart start;
  start.argc = __argc;
  start.argv = __argv;
  start.command_line = GetCommandLineA();
  return ProgramMain(start);
}
