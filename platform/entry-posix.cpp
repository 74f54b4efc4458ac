#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/out_of_memory.h"
#include "run/command_line.h"
#include "run/message.h"
#include "run/run_sequence.h"

int main(int argc, char** argv) {
  EndOnOutOfMemory(kOutOfMemory);
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (std::optional<std::string> text = InformationAskedFor(args)) {
    // Not a success when the text could not be written (a full disk).
    std::fwrite(text->data(), 1, text->size(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  std::string tail;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += args[i];
  }
  std::unique_ptr<Disk> disk = MakeRealDisk();
  std::unique_ptr<Host> host = MakeRealHost();
  Run run(*disk, *host);
  return RunProgram(run, tail, args);
}
