// The process-wide values of one run, in one object that the run sequence
// owns. A new Run is a fresh process as far as the stages can tell, so tests
// and fuzzers drive whole runs in one process.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pins/pin_table.h"
#include "platform/disk.h"
#include "platform/host.h"
#include "platform/system_rules.h"
#include "settings/profile.h"

using ColumnMap = std::array<int, kRequiredColumnCount>;

// A cross-reference code that the pre-pass collected on one sub-net only, as
// written on its first row, with that row's PAGE.
struct UnpairedCode {
  std::string code;
  std::string page;
};

struct Run {
  Run(Disk& disk_in, Host& host_in, const SystemRules& rules_in = NativeRules())
      : disk(disk_in), host(host_in), rules(rules_in) {}

  Disk& disk;
  Host& host;
  const SystemRules& rules;

  // Set by ParseCommandLine.
  std::string input_path;
  std::string input_folder;
  std::string profile_name = "DEDODERA";
  std::string follow_up_program_name;
  bool show_result = true;

  // Created after the command line; lives to the end of the run.
  std::optional<SettingsProfile> profile;

  // Set by ResolveFileNames.
  std::string work_file_path;
  std::string report_file_path;

  // Set by WriteFromToList when it writes a wire row.
  bool wires_written = false;

  // Set once by MapColumns.
  int header_skip_count = 0;
  std::vector<std::string> input_column_names;
  int input_column_count = 0;
  ColumnMap column_map{};  // ColumnMap: index among the input columns, or -1
  bool row_numbering = false;
  std::int32_t first_row_number = 0;
  std::int64_t row_number_width = 0;
  std::array<int, kGroupCount> output_group_kinds{};

  // Built by LoadPins, released by FreePins.
  PinTable pins;

  // Found by JoinCrossReferences when the profile checks cross-references;
  // reported only when the run reaches its end.
  std::vector<UnpairedCode> unpaired_codes;

  // Set when ReportError could not write the report file: the run must end at
  // once with exit code 1.
  bool report_failed = false;

  // Large files are read as stretches of lines of about this size on two
  // threads; one smaller than two stretches is read in one go. Tests lower it
  // to take that way with small lists.
  std::int64_t stretch_bytes = std::int64_t{4} << 20;
};
