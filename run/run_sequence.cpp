#include "run/run_sequence.h"

#include <new>
#include <optional>

#include "ordering/order_pins.h"
#include "output/design_checks.h"
#include "output/writer.h"
#include "pins/column_map.h"
#include "pins/loader.h"
#include "pins/merge.h"
#include "platform/encoding.h"
#include "platform/path.h"
#include "report/message.h"
#include "report/report.h"
#include "run/command_line.h"
#include "run/folder_lock.h"
#include "settings/profile_loader.h"
#include "xref/cross_reference.h"

namespace {

std::string MessagePath(const std::string& path) { return SystemTextToMessage(path); }

// The design checks the profile asks for, after the run's other messages:
// codes without a partner, then unwired pins, then nets with several wire
// numbers. False when the report file could not be written.
bool ReportFindings(Run& run, const ChecksSection& checks,
                    const std::vector<UnpairedCode>& unpaired_codes, const PinTable& pins,
                    std::size_t& count) {
  FindingReport report(run);
  for (const UnpairedCode& code : unpaired_codes) {
    report.Add(FillMessage(kUnpairedCode, {code.code, code.page}));
  }
  const FindingSink add = [&report](std::string_view finding) { report.Add(finding); };
  if (checks.unwired_pins) CheckUnwiredPins(pins, add);
  if (checks.wire_numbers) CheckWireNumbers(pins, add);
  count = report.count();
  return report.Finish();
}

// The pre-pass's result for a run that stops before its end: the joined copy
// then takes the pin list's place (written, synced, renamed over it). A run
// that reaches its end never writes it.
class JoinedCopy {
 public:
  JoinedCopy(Run& run, const CrossReferenceColumns& columns) : run_(run), columns_(columns) {}

  // Puts the copy in place unless the From-To list is there already. Its
  // failure is shown, as the pre-pass showed it, but for a file that cannot
  // be opened. Returns the exit code of a stopped run.
  int Stop() {
    if (replaced_) return 1;
    const std::string copy_path = run_.input_path + ".cnv";
    switch (WriteJoinedCopy(run_.disk, run_.input_path, copy_path, columns_)) {
      case CopyOutcome::kCannotOpen:
        return 1;
      case CopyOutcome::kFailed:
        ShowMessageBox(run_, FillMessage(kCannotWrite, {MessagePath(copy_path)}));
        return 1;
      case CopyOutcome::kWritten:
        break;
    }
    // One atomic rename: the pin list is never missing.
    if (!run_.disk.Replace(copy_path, run_.input_path)) {
      run_.disk.Remove(copy_path);
      ShowMessageBox(run_, FillMessage(kCannotReplace, {MessagePath(run_.input_path)}));
    }
    return 1;
  }

  // The From-To list has replaced the pin list: nothing to put back.
  void Replaced() { replaced_ = true; }

 private:
  Run& run_;
  const CrossReferenceColumns& columns_;
  bool replaced_ = false;
};

// The stages from the joined pre-pass on: the pin table, the From-To list
// in the pin list's place, the findings and what follows.
int RunFromTheJoin(Run& run, const SettingsProfile& profile, NotedRows rows, JoinedSubnets joined,
                   const ColumnLayout& layout, const KeptColumns& kept, JoinedCopy& copy,
                   std::unique_ptr<HeldLock>& folder_lock) {
  std::vector<UnpairedCode> unpaired_codes;
  if (ChecksSectionOf(profile).cross_references) unpaired_codes = joined.UnpairedCodes();

  if (std::string message; !ResolveFileNames(run, profile, message)) {
    copy.Stop();
    ShowMessageBox(run, message);
    return 1;
  }
  run.disk.Remove(run.work_file_path);
  if (!ReportMissingColumns(run, layout)) return copy.Stop();

  std::string failure;
  PinTable pins = LoadPins(std::move(rows), std::move(joined), kept, failure);
  if (!failure.empty()) {
    copy.Stop();
    ReportError(run, failure);
    return 1;
  }
  // The run goes on without the merge when it fails, but not without a report file.
  MergeNetsByWireNumber(run, pins);
  if (run.report_failed) return copy.Stop();
  OrderPins(pins);

  const WrittenList written = WriteFromToList(run, profile, pins, layout, kept);
  if (!written.complete) {
    // A partial From-To list must never take the pin list's place.
    run.disk.Remove(run.work_file_path);
    copy.Stop();
    ReportError(run, FillMessage(kCannotWrite, {MessagePath(run.work_file_path)}));
    return 1;
  }
  run.disk.Remove(run.input_path + ".org");
  if (!run.disk.Replace(run.work_file_path, run.input_path)) {
    run.disk.Remove(run.work_file_path);
    copy.Stop();
    ReportError(run, FillMessage(kCannotReplace, {MessagePath(run.input_path)}));
    return 1;
  }
  copy.Replaced();

  // Findings are told only once the run has done its work.
  std::size_t findings = 0;
  if (!ReportFindings(run, ChecksSectionOf(profile), unpaired_codes, pins, findings)) return 1;
  FreePins(pins);
  // The programs started next may take their time, or start another run here.
  folder_lock.reset();
  if (written.wires_written) {
    RunFollowUpProgram(run);
    if (run.show_result) {
      run.host.StartViewer(run.input_path);
      if (findings > 0) run.host.StartViewer(run.report_file_path);
    }
  }
  return 0;
}

// The stages after the command line; returns the exit code. The pipeline:
// the profile; the column layout; the pin list read once into noted rows;
// the cross-references joined; the pin table; the lone sub-nets merged; the
// table ordered; the From-To list written and put in the pin list's place.
int RunStages(Run& run, std::unique_ptr<HeldLock>& folder_lock) {
  ProfileLoad load =
      LoadSettingsProfile(run.disk, run.profile_name, run.host.ProgramFolder(), run.rules);
  if (!load.profile) {
    ShowMessageBox(run, load.message);
    return 1;
  }
  const SettingsProfile& profile = *load.profile;

  const std::optional<RunColumns> columns = PrepareColumns(profile);
  if (!columns) return 1;
  const auto& [xref, layout, kept] = *columns;

  NotedRows rows;
  switch (ReadPinList(run.disk, run.input_path, kept, run.stretch_bytes, rows)) {
    case ReadOutcome::kCannotOpen:
      return 1;
    case ReadOutcome::kReadError:
      // The joined copy could not be made.
      ShowMessageBox(run, FillMessage(kCannotWrite, {MessagePath(run.input_path + ".cnv")}));
      return 1;
    case ReadOutcome::kRead:
      break;
  }
  // A second start of a conversion finds the first one's From-To list, which
  // converted again would become rows of its cells.
  if (const std::optional<std::string> title = ListTitleRow(profile, layout);
      title && rows.last_header_line == title) {
    ShowMessageBox(run, FillMessage(kAlreadyConverted, {MessagePath(run.input_path)}));
    return 1;
  }
  JoinedSubnets joined = JoinCrossReferences(rows.coded_rows, rows.separator);

  JoinedCopy copy(run, xref);
  try {
    return RunFromTheJoin(run, profile, std::move(rows), std::move(joined), layout, kept, copy,
                          folder_lock);
  } catch (const std::bad_alloc&) {
    // The pin table and the join are gone with the stages' frames; the copy needs little.
    if (!run.work_file_path.empty()) run.disk.Remove(run.work_file_path);
    copy.Stop();
    throw;
  }
}

}  // namespace

int RunProgram(Run& run, std::string_view tail, const std::vector<std::string>& args) {
  // Held until the handler below has removed the work file, which is the
  // folder's, not this run's.
  std::unique_ptr<HeldLock> folder_lock;
  try {
    if (!ParseCommandLine(run, tail, args)) return 1;
    folder_lock = TakeFolderLock(run);
    if (!folder_lock) return 1;
    return RunStages(run, folder_lock);
  } catch (const std::bad_alloc&) {
    // Every replacement is atomic: the pin list is whole, joined or not.
    if (!run.work_file_path.empty()) run.disk.Remove(run.work_file_path);
    ShowMessageBox(run, kOutOfMemory);
    return 1;
  }
}

bool ResolveFileNames(Run& run, const SettingsProfile& profile, std::string& message) {
  run.report_file_path =
      JoinPath(run.input_folder, ProfileTextToFileName(ReportFileName(profile)), run.rules);
  run.work_file_path = JoinPath(
      run.input_folder, ProfileTextToFileName(WorkFileBaseName(profile)) + ".tmp", run.rules);
  // Deleting the old work file, or appending to the report, must never touch the pin list.
  for (const std::string* path : {&run.work_file_path, &run.report_file_path}) {
    if (run.disk.Compare(*path, run.input_path) == Sameness::kSame) {
      message = FillMessage(kSameAsInput, {MessagePath(*path)});
      return false;
    }
  }
  return true;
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
