// Times each stage of a conversion on a pin list, through the run's own
// driver, which tells each stage's end: the read, the join, loading, the
// wire-number merge, the ordering, the writing of the list (synced and put in
// place, as the run writes it), then the findings and the picture where the
// profile asks for them. The run converts a copy beside the pin list, which
// is removed; the pin list stays.
//
//   fromto_time_stages PINLIST PROFILE [LAST]
//
// PROFILE is a profile path without ".kvs". Prints a line per stage: its name,
// wall seconds, CPU seconds and the peak resident megabytes so far. With LAST
// (a stage's name) the stages after it are not run: "join" times the
// cross-reference step alone.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/services.h"
#include "platform/system_rules.h"
#include "run/folder_lock.h"
#include "run/run_sequence.h"

namespace {

// The peak resident set so far, where the system tells it (Linux), else 0.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1000;
  }
  return 0;
}

// Wall and CPU time since the last lap, printed under a stage's name.
class Laps {
 public:
  explicit Laps(std::string last) : last_(std::move(last)) {}

  // Prints the stage's times; false when it was the last one asked for.
  bool Lap(const char* stage) {
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    std::printf("%-8s %7.3f %7.3f %7.1f\n", stage,
                std::chrono::duration<double>(wall - wall_).count(),
                static_cast<double>(cpu - cpu_) / CLOCKS_PER_SEC, PeakMegabytes());
    wall_ = wall;
    cpu_ = cpu;
    return last_ != stage;
  }

 private:
  std::string last_;
  std::chrono::steady_clock::time_point wall_ = std::chrono::steady_clock::now();
  std::clock_t cpu_ = std::clock();
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: fromto_time_stages PINLIST PROFILE [LAST]\n";
    return 2;
  }
  std::unique_ptr<Disk> disk = MakeRealDisk();
  std::unique_ptr<Host> host = MakeRealHost();
  const std::string copy = std::string(argv[1]) + ".stages.txt";
  {
    std::ifstream in(argv[1], std::ios::binary);
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!in || !out) return 1;
  }
  const std::vector<std::string> args = {"-n", "-p", argv[2], copy};
  Laps laps(argc == 4 ? argv[3] : "");
  const int exit_code =
      RunProgram(Services{*disk, *host, NativeRules()},
                 "-n -p " + std::string(argv[2]) + " " + copy, args, kFolderLockWait,
                 [&laps](std::string_view stage) { return laps.Lap(std::string(stage).c_str()); });
  disk->Remove(copy);
  disk->Remove(copy + ".html");
  return exit_code == 0 || argc == 4 ? 0 : 1;
}
