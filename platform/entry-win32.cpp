#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/out_of_memory.h"
#include "run/command_line.h"
#include "run/message.h"
#include "run/run_sequence.h"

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
