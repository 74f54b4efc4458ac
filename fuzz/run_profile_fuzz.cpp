// Whole runs in one process with the profile taken from the input as well:
// two bytes give the length of the profile text, the rest is the pin list.
// Whatever the profile says, the pin list ends up as it was, as the
// cross-reference step left it, or as a From-To list.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/disk_fake.h"
#include "platform/host_fake.h"
#include "report/message.h"
#include "run/run_sequence.h"
#include "settings/kvs_reader.h"
#include "xref/cross_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  std::size_t profile_size = (data[0] | std::size_t{data[1]} << 8) % (rest.size() + 1);
  const std::string kvs(rest.substr(0, profile_size));
  const std::string original(rest.substr(profile_size));

  FakeDisk disk;
  FakeHost host;
  disk.folders.insert("/w");
  disk.files["/prog/DEDODERA.kvs"] = kvs;
  disk.files["/w/pins.txt"] = original;

  SettingsProfile profile;
  const bool valid = ParseKvs(kvs, profile).error == KvsError::kNone;
  int code_index = -1;
  int subnet_index = -1;
  const bool has_columns = valid && FindCrossReferenceColumns(profile, code_index, subnet_index);

  const std::vector<std::string> args = {"-n", "/w/pins.txt"};
  const int exit_code = RunProgram(Services{disk, host, PosixRules()}, "-n /w/pins.txt", args);

  const std::string& result = disk.files["/w/pins.txt"];
  FUZZ_CHECK(exit_code == 0 || exit_code == 1);
  FUZZ_CHECK(host.started.empty() && host.viewed.empty());
  if (!valid) {
    FUZZ_CHECK(exit_code == 1 && host.messages.size() == 1);
  }
  if (!has_columns) {
    FUZZ_CHECK(exit_code == 1 && result == original);
    // The profile, the pin list and the folder's lock file, nothing more.
    FUZZ_CHECK(disk.files.size() == 3 && disk.files.count("/w/fromto.lock") == 1);
    return 0;
  }
  if (exit_code == 1) {
    // A run that stops leaves the pin list as it was.
    FUZZ_CHECK(result == original);
  } else {
    std::string header;
    for (const std::string& line : profile.header.lines) header += line + "\r\n";
    FUZZ_CHECK(result.rfind(header, 0) == 0);
  }
  FUZZ_CHECK(disk.files.count("/w/pins.txt.cnv") == 0);
  // No work file is left, wherever the profile puts it.
  CommandLine line;
  line.input_path = "/w/pins.txt";
  line.input_folder = "/w";
  Staged<RunFiles> files = ResolveFileNames(Services{disk, host, PosixRules()}, line, profile);
  if (files.ok() && files->work_file_path != files->report_file_path) {
    FUZZ_CHECK(disk.files.count(files->work_file_path) == 0);
  }
  return 0;
}
