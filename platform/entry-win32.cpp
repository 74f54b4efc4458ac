#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/out_of_memory.h"
#include "run/message.h"
#include "run/run_sequence.h"

namespace {

// The command line after the program's name (quoted or not) and the blanks
// that follow it. Quotes and blanks never occur as Shift-JIS trail bytes.
std::string CommandLineTail(const char* line) {
  const char* p = line;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  EndOnOutOfMemory(kOutOfMemory);
  std::string tail = CommandLineTail(GetCommandLineA());
  std::vector<std::string> args;
  for (int i = 1; i < __argc; ++i) args.emplace_back(__argv[i]);
  std::unique_ptr<Disk> disk = MakeRealDisk();
  std::unique_ptr<Host> host = MakeRealHost();
  Run run(*disk, *host);
  return RunProgram(run, tail, args);
}
