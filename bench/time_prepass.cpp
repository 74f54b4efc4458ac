// Times the cross-reference pre-pass alone on a pin list: the one read that
// notes its rows, and the join. A run that reaches its end writes no joined
// copy, so none is written here.
//
//   fromto_time_prepass PINLIST PROFILE
//
// PROFILE is a profile path without ".kvs". Prints the seconds taken.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "output/writer.h"
#include "pins/column_map.h"
#include "pins/loader.h"
#include "platform/disk.h"
#include "platform/host.h"
#include "platform/system_rules.h"
#include "settings/profile_loader.h"
#include "xref/cross_reference.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fromto_time_prepass PINLIST PROFILE\n";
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

  auto start = std::chrono::steady_clock::now();
  NotedRows rows;
  if (ReadPinList(*disk, argv[1], columns->kept, std::int64_t{4} << 20, rows) !=
      ReadOutcome::kRead) {
    return 1;
  }
  const JoinedSubnets joined = JoinCrossReferences(rows.coded_rows, rows.separator);
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("%.3f\n", seconds.count());
  return 0;
}
