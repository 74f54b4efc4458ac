// Times the cross-reference pre-pass alone on a pin list: the joined copy is
// written beside it and removed again.
//
//   fromto_time_prepass PINLIST PROFILE
//
// PROFILE is a profile path without ".kvs". Prints the seconds taken.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/system_rules.h"
#include "run/run_state.h"
#include "settings/profile_loader.h"
#include "xref/cross_reference.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fromto_time_prepass PINLIST PROFILE\n";
    return 2;
  }
  std::unique_ptr<Disk> disk = MakeRealDisk();
  std::unique_ptr<Host> host = MakeRealHost();
  Run run(*disk, *host);
  ProfileLoad load = LoadSettingsProfile(*disk, argv[2], host->ProgramFolder(), NativeRules());
  if (!load.profile) {
    host->WriteStandardError(load.message);
    return 1;
  }
  run.profile = std::move(load.profile);

  const std::string input = argv[1];
  const std::string output = input + ".cnv";
  auto start = std::chrono::steady_clock::now();
  bool joined = JoinCrossReferences(run, input, output);
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  disk->Remove(output);
  if (!joined) return 1;
  std::printf("%.3f\n", seconds.count());
  return 0;
}
