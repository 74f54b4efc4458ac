#include "run/run_sequence.h"

#include <new>

#include "ordering/order_pins.h"
#include "output/design_checks.h"
#include "output/writer.h"
#include "pins/column_map.h"
#include "pins/loader.h"
#include "pins/merge.h"
#include "platform/encoding.h"
#include "platform/path.h"
#include "run/command_line.h"
#include "run/message.h"
#include "run/report.h"
#include "settings/profile_loader.h"
#include "xref/cross_reference.h"

namespace {

std::string MessagePath(const std::string& path) { return SystemTextToMessage(path); }

// The design checks the profile asks for, after the run's other messages:
// codes without a partner, then unwired pins, then nets with several wire
// numbers. False when the report file could not be written.
bool ReportFindings(Run& run, std::size_t& count) {
  const ChecksSection& checks = ChecksSectionOf(*run.profile);
  FindingReport report(run);
  for (const UnpairedCode& code : run.unpaired_codes) {
    report.Add(FillMessage(kUnpairedCode, {code.code, code.page}));
  }
  const FindingSink add = [&report](std::string_view finding) { report.Add(finding); };
  if (checks.unwired_pins) CheckUnwiredPins(run.pins, add);
  if (checks.wire_numbers) CheckWireNumbers(run.pins, add);
  count = report.count();
  return report.Finish();
}

// The stages after the command line; returns the exit code.
int RunStages(Run& run) {
  ProfileLoad load =
      LoadSettingsProfile(run.disk, run.profile_name, run.host.ProgramFolder(), run.rules);
  if (!load.profile) {
    ShowMessageBox(run, load.message);
    return 1;
  }
  run.profile = std::move(load.profile);

  const std::string joined_path = run.input_path + ".cnv";
  if (!JoinCrossReferences(run, run.input_path, joined_path)) return 1;
  // One atomic rename: the pin list is never missing, and never left un-joined.
  if (!run.disk.Replace(joined_path, run.input_path)) {
    run.disk.Remove(joined_path);
    ShowMessageBox(run, FillMessage(kCannotReplace, {MessagePath(run.input_path)}));
    return 1;
  }

  if (!ResolveFileNames(run)) return 1;
  if (!MapColumns(run, run.profile_name) || run.report_failed) return 1;
  if (!LoadPins(run)) return 1;
  // The run goes on without the merge when it fails, but not without a report file.
  MergeNetsByWireNumber(run);
  if (run.report_failed) return 1;
  OrderPins(run);

  bool complete = WriteFromToList(run);
  if (!complete) {
    // A partial From-To list must never take the pin list's place.
    run.disk.Remove(run.work_file_path);
    ReportError(run, FillMessage(kCannotWrite, {MessagePath(run.work_file_path)}));
    return 1;
  }
  if (!ReplaceInput(run)) return 1;
  // Findings are told only once the run has done its work.
  std::size_t findings = 0;
  if (!ReportFindings(run, findings)) return 1;
  FreePins(run.pins);

  if (run.wires_written) {
    RunFollowUpProgram(run);
    if (run.show_result) {
      run.host.StartViewer(run.input_path);
      if (findings > 0) run.host.StartViewer(run.report_file_path);
    }
  }
  return 0;
}

}  // namespace

int RunProgram(Run& run, std::string_view tail, const std::vector<std::string>& args) {
  try {
    if (!ParseCommandLine(run, tail, args)) return 1;
    return RunStages(run);
  } catch (const std::bad_alloc&) {
    // Every replacement is atomic, so the pin list is as the last completed stage left it.
    if (!run.work_file_path.empty()) run.disk.Remove(run.work_file_path);
    // Showing the message takes memory too.
    FreePins(run.pins);
    ShowMessageBox(run, kOutOfMemory);
    return 1;
  }
}

bool ResolveFileNames(Run& run) {
  const SettingsProfile& profile = *run.profile;
  run.report_file_path =
      JoinPath(run.input_folder, ProfileTextToFileName(ReportFileName(profile)), run.rules);
  run.work_file_path = JoinPath(run.input_folder,
                              ProfileTextToFileName(WorkFileBaseName(profile)) + ".tmp", run.rules);
  // Deleting the old work file, or appending to the report, must never touch the pin list.
  for (const std::string* path : {&run.work_file_path, &run.report_file_path}) {
    if (run.disk.Compare(*path, run.input_path) == Sameness::kSame) {
      ShowMessageBox(run, FillMessage(kSameAsInput, {MessagePath(*path)}));
      return false;
    }
  }
  run.disk.Remove(run.work_file_path);
  return true;
}

bool ReplaceInput(Run& run) {
  run.disk.Remove(run.input_path + ".org");
  if (run.disk.Replace(run.work_file_path, run.input_path)) return true;
  run.disk.Remove(run.work_file_path);
  ReportError(run, FillMessage(kCannotReplace, {MessagePath(run.input_path)}));
  return false;
}

bool RunFollowUpProgram(Run& run) {
  const std::string& name = run.follow_up_program_name;
  if (name.empty() || !run.disk.Exists(run.input_path)) return false;
  // Only a program beside this one may be started.
  if (HasSeparator(name, run.rules) || name == "." || name == "..") return false;
  std::string program = JoinPath(run.host.ProgramFolder(), name, run.rules);
  if (!run.disk.Exists(program)) return false;
  return run.host.RunAndWait(program, run.input_path);
}
