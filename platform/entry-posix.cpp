/*
 * Passes main's arguments to ProgramMain as a console run and returns its exit code.
 */
#include "platform/entry.h"

int main(int argc, char** argv) {
  ProgramStart start;
  start.argc = argc;
  start.argv = argv;
  start.console = true;
  return ProgramMain(start);
}
