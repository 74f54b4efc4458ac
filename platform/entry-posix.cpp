#include "platform/entry.h"

int main(int argc, char** argv) {
  ProgramStart start;
  start.args.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  start.console = true;
  return ProgramMain(start);
}
