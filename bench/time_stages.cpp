// Times each stage of a conversion on a pin list, through the library as the
// run calls them: the read, the join, loading, the wire-number merge, the
// ordering and the writing of the list (synced, as the run writes it). The
// list is written beside the pin list and removed; the pin list stays.
//
//   fromto_time_stages PINLIST PROFILE [LAST]
//
// PROFILE is a profile path without ".kvs". Prints a line per stage: its name,
// wall seconds, CPU seconds and the peak resident megabytes so far. With LAST
// (a stage's name) the stages after it are not run: "join" times the
// cross-reference step alone, as a run that reaches its end makes it (it
// writes no joined copy).

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "ordering/order_pins.h"
#include "output/writer.h"
#include "pins/loader.h"
#include "pins/merge.h"
#include "platform/disk.h"
#include "platform/host.h"
#include "platform/system_rules.h"
#include "report/report.h"
#include "report/run_state.h"
#include "settings/profile_loader.h"
#include "xref/cross_reference.h"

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
  ProfileLoad load = LoadSettingsProfile(*disk, argv[2], host->ProgramFolder(), NativeRules());
  if (!load.profile) {
    host->WriteStandardError(load.message);
    return 1;
  }
  const SettingsProfile& profile = *load.profile;
  const std::optional<RunColumns> columns = PrepareColumns(profile);
  if (!columns) return 1;
  const std::string input_path = argv[1];
  const RunFiles files{input_path + ".stages.tmp", input_path + ".stages.log", {}};
  const Reporter reporter{*disk, *host, files.report_file_path};

  Laps laps(argc == 4 ? argv[3] : "");
  NotedRows rows;
  if (ReadPinList(*disk, input_path, columns->kept, rows) != ReadOutcome::kRead) return 1;
  if (!laps.Lap("read")) return 0;
  JoinedSubnets joined = JoinCrossReferences(std::move(rows.coded_rows), rows.separator);
  if (!laps.Lap("join")) return 0;
  std::string failure;
  PinTable pins = LoadPins(std::move(rows), std::move(joined), columns->kept, failure);
  if (!failure.empty()) return 1;
  if (!laps.Lap("load")) return 0;
  MergedSubnets merged = MergeNetsByWireNumber(reporter, pins);
  if (merged.stop) return 1;
  if (!laps.Lap("merge")) return 0;
  const OrderedTable table = OrderPins(std::move(pins), std::move(merged.ids));
  if (!laps.Lap("order")) return 0;
  const WrittenList written =
      WriteFromToList(*disk, files, profile, table, columns->layout, columns->kept);
  laps.Lap("write");
  disk->Remove(files.work_file_path);
  disk->Remove(files.report_file_path);
  return written.complete ? 0 : 1;
}
