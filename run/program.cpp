#include "run/program.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/run_compare.h"
#include "platform/disk.h"
#include "platform/encoding.h"
#include "platform/entry.h"
#include "platform/host.h"
#include "platform/out_of_memory.h"
#include "report/message.h"
#include "run/command_line.h"
#include "run/run_sequence.h"

int RunProcess(const ProgramStart& start, std::chrono::milliseconds lock_wait) {
  // Before anything is allocated: from here on a shortage ends the run with its message.
  EndOnOutOfMemory(kOutOfMemory);
  const std::vector<std::string> args(start.argv + (start.argc > 0 ? 1 : 0),
                                      start.argv + start.argc);
  if (start.console) {
    if (std::optional<std::string> text = InformationAskedFor(args)) {
      // Not a success when the text could not be written (a full disk).
      std::fwrite(text->data(), 1, text->size(), stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
  }
  std::unique_ptr<Disk> disk = MakeRealDisk();
  std::unique_ptr<Host> host = MakeRealHost();
  const Services services{*disk, *host, NativeRules()};
  // Before anything else reads the command line: a compare's lists are never converted.
  if (const std::optional<CompareRequest> compare = CompareAskedFor(services.rules, args)) {
    ConsoleOutput console;
    if (start.console) {
      console = [](std::string_view sjis) {
        const std::string text = ShiftJisToUtf8(sjis);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout);
      };
    }
    return RunCompare(services, *compare, console);
  }
  std::string tail;
  if (start.command_line) {
    tail = CommandLineTail(start.command_line);
  } else {
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (i > 0) tail += ' ';
      tail += args[i];
    }
  }
  return RunProgram(services, tail, args, lock_wait);
}
