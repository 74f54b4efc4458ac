#include "run/run_sequence.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "generated/version.h"
#include "ordering/order_pins.h"
#include "output/design_checks.h"
#include "output/list_checks.h"
#include "output/writer.h"
#include "picture/picture.h"
#include "pins/column_map.h"
#include "pins/kept_columns.h"
#include "pins/loader.h"
#include "pins/merge.h"
#include "platform/background.h"
#include "platform/encoding.h"
#include "platform/path.h"
#include "platform/text_writer.h"
#include "report/message.h"
#include "report/report.h"
#include "run/command_line.h"
#include "run/folder_lock.h"
#include "settings/profile_loader.h"
#include "xref/cross_reference.h"

namespace {

std::string MessagePath(const std::string& path) { return SystemTextToMessage(path); }

// The design checks the profile asks for, after the run's other messages:
// codes without a partner, then unwired pins, nets with several wire
// numbers, nets of single pins joined by their wire number, output columns
// and a title row the input lacks, a list in UTF-8, and wire numbers shared by
// nets. `heading` comes before the first. Each is also kept for the picture,
// when there is one. False when the report file could not be written.
bool ReportFindings(const Reporter& reporter, std::string heading, const SettingsProfile& profile,
                    const RunColumns& columns, const ListText& list,
                    const std::vector<UnpairedCode>& unpaired_codes, const OrderedTable& table,
                    const std::vector<std::uint32_t>& joined, std::vector<PictureFinding>* pictured,
                    std::size_t& count) {
  const ChecksSection& checks = ChecksSectionOf(profile);
  const KeptColumns& kept = columns.kept;
  FindingReport report(reporter, std::move(heading));
  for (const UnpairedCode& code : unpaired_codes) {
    const std::string finding = FillMessage(kUnpairedCode, {code.code, code.page});
    report.Add(finding);
    if (pictured) pictured->push_back({finding, kNoPlace, code.page, code.position});
  }
  const FindingSink add = [&report, pictured](std::string_view finding, std::size_t place) {
    report.Add(finding);
    if (pictured) pictured->push_back({std::string(finding), place, {}});
  };
  if (checks.unwired_pins) CheckUnwiredPins(table, kept, add);
  if (checks.wire_numbers) CheckWireNumbers(table, add);
  if (checks.wire_number_joins) CheckWireNumberJoins(table, kept, joined, add);
  if (checks.columns) {
    CheckOutputColumns(profile, columns.layout, add);
    CheckTitleRow(profile, list.title_row, add);
  }
  if (checks.encoding) CheckEncoding(list.head, add);
  if (checks.shared_wire_numbers) CheckSharedWireNumbers(table, add);
  count = report.count();
  return report.Finish();
}

// Writes the picture beside the From-To list, put in place as the list is:
// written whole under another name, synced, renamed over the last one.
// False, with its message told, when it could not be.
bool WritePicture(const Services& services, const Reporter& reporter, const RunFiles& files,
                  const OrderedTable& table, PageData data, const PictureSource& source,
                  const std::string& picture_path) {
  const std::string part_path = TemporaryOf(picture_path);
  // A profile may name its report or work file so: neither is written over.
  for (const std::string* path : {&picture_path, &part_path}) {
    for (const std::string* file : {&files.report_file_path, &files.work_file_path}) {
      if (services.disk.Compare(*path, *file) == Sameness::kSame) {
        (void)ReportError(reporter, FillMessage(kCannotWrite, {MessagePath(picture_path)}));
        return false;
      }
    }
  }
  const WholeFile outcome = WriteWholeFile(
      services.disk, picture_path,
      [&](TextWriter& out) {
        FinishPageData(data, table, source);
        RenderPicture(
            data,
            [](void* into, std::string_view piece) {
              static_cast<TextWriter*>(into)->WriteAsIs(piece);
            },
            &out);
      },
      files.rights());
  if (outcome == WholeFile::kWritten) return true;
  (void)ReportError(reporter, FillMessage(kCannotWrite, {MessagePath(picture_path)}));
  return false;
}

// One conversion's givens, for the stages of this file.
struct Conversion {
  const Services& services;
  const CommandLine& line;
  const SettingsProfile& profile;
};

// The stages from the joined pre-pass on: the pin table, the From-To list
// in the pin list's place, the findings and what follows.
int RunFromTheJoin(const Conversion& run, NotedRows rows, JoinedSubnets joined,
                   const RunColumns& columns, std::optional<FileRights> rights,
                   std::optional<RunFiles>& files, std::unique_ptr<HeldLock>& folder_lock) {
  Disk& disk = run.services.disk;
  const std::string& input_path = run.line.input_path;
  std::vector<UnpairedCode> unpaired_codes;
  if (ChecksSectionOf(run.profile).cross_references) unpaired_codes = joined.UnpairedCodes();

  std::string message;
  files = ResolveFileNames(run.services, run.line, run.profile, message);
  if (!files) {
    ShowMessageBox(run.services.host, message);
    return 1;
  }
  files->list_rights = std::move(rights);
  const Reporter reporter{disk, run.services.host, files->report_file_path};
  disk.Remove(files->work_file_path);
  if (!ReportMissingColumns(reporter, run.line.profile_name, columns.layout)) return 1;

  const ListText list = TakeListText(run.profile, rows);
  const PictureSection& picture = PictureSectionOf(run.profile);
  PictureSource source;
  if (picture.write) {
    // The drawing's title: the pin list's lines before its title row.
    source.header_lines = std::move(rows.header_lines);
    source.header_lines.resize(
        std::min(source.header_lines.size(),
                 static_cast<std::size_t>(HeaderLineCount(HeaderSectionOf(run.profile)))));
  }
  std::string failure;
  PinTable pins = LoadPins(std::move(rows), std::move(joined), columns.kept, failure);
  if (!failure.empty()) {
    (void)ReportError(reporter, failure);
    return 1;
  }
  // The run goes on without the merge when it fails, but not without a report file.
  MergedSubnets merged = MergeNetsByWireNumber(reporter, pins);
  if (merged.stop) return 1;
  OrderedTable table = OrderPins(std::move(pins), std::move(merged.ids));

  // The picture's pins are made on a second thread while the From-To list is
  // written and the findings told: all of them only read the table, and this
  // part of the picture converts no text. It pays (bench/run picture).
  std::optional<Background<PageData>> pin_data;
  if (picture.write) {
    LabelColumnsOf(run.profile, columns.layout, source.label_columns, source.label_titles);
    source.numbered = columns.layout.row_numbering;
    source.first_row_number = columns.layout.first_row_number;
    source.row_number_width = columns.layout.row_number_width;
    std::vector<std::string_view> pages;
    for (const UnpairedCode& code : unpaired_codes) pages.push_back(code.page);
    pin_data.emplace([&table, &columns, &source, pages = std::move(pages)] {
      return MakePinData(table, columns.kept, source, pages);
    });
  }

  const WrittenList written =
      WriteFromToList(disk, *files, run.profile, table, columns.layout, columns.kept);
  if (!written.complete) {
    // A partial From-To list must never take the pin list's place.
    disk.Remove(files->work_file_path);
    (void)ReportError(reporter, FillMessage(kCannotWrite, {MessagePath(files->work_file_path)}));
    return 1;
  }
  disk.Remove(input_path + ".org");
  if (!disk.Replace(files->work_file_path, input_path)) {
    disk.Remove(files->work_file_path);
    (void)ReportError(reporter, FillMessage(kCannotReplace, {MessagePath(input_path)}));
    return 1;
  }

  // Findings are told only once the run has done its work.
  const std::string time = run.services.host.LocalTime();
  std::vector<PictureFinding> pictured;
  std::size_t findings = 0;
  std::string heading = FillMessage(kFindingsOfRun, {time, MessagePath(input_path)});
  if (!ReportFindings(reporter, std::move(heading), run.profile, columns, list, unpaired_codes,
                      table, merged.joined, picture.write ? &pictured : nullptr, findings)) {
    return 1;
  }
  const std::string picture_path = input_path + ".html";
  if (pin_data) {
    PageData data = pin_data->Take();
    pin_data.reset();
    source.list_name = MessagePath(input_path);
    source.time = time;
    source.version = FROMTO_VERSION;
    source.findings = std::move(pictured);
    if (!WritePicture(run.services, reporter, *files, table, std::move(data), source,
                      picture_path)) {
      return 1;
    }
  }
  // The programs started next may take their time, or start another run here.
  table = OrderedTable{};
  folder_lock.reset();
  if (written.wires_written) {
    RunFollowUpProgram(run.services, run.line);
    if (run.line.show_result) {
      run.services.host.StartViewer(input_path);
      if (findings > 0) run.services.host.StartViewer(files->report_file_path);
      if (picture.write && picture.open) run.services.host.StartBrowser(picture_path);
    }
  }
  return 0;
}

// The stages after the command line; returns the exit code. The pipeline:
// the profile; the column layout; the pin list read once into noted rows;
// the cross-references joined; the pin table; the lone sub-nets merged; the
// table ordered; the From-To list written and put in the pin list's place.
int RunStages(const Services& services, const CommandLine& line, std::optional<RunFiles>& files,
              std::unique_ptr<HeldLock>& folder_lock) {
  ProfileLoad load = LoadSettingsProfile(services.disk, line.profile_name,
                                         services.host.ProgramFolder(), services.rules);
  if (!load.profile) {
    ShowMessageBox(services.host, load.message);
    return 1;
  }
  const Conversion run{services, line, *load.profile};

  const std::optional<RunColumns> columns = PrepareColumns(run.profile);
  if (!columns) return 1;

  const std::string& path = line.input_path;
  auto refuse = [&](std::string_view pattern) {
    ShowMessageBox(services.host, FillMessage(pattern, {MessagePath(path)}));
    return 1;
  };
  // A file the user made read-only is never replaced, whoever runs this.
  std::optional<FileRights> rights = services.disk.RightsOf(path);
  if (rights && rights->read_only) return refuse(kReadOnlyPinList);
  NotedRows rows;
  switch (ReadPinList(services.disk, path, columns->kept, rows)) {
    case ReadOutcome::kCannotOpen:
      return 1;
    case ReadOutcome::kReadError:
      return refuse(kFileUnreadable);
    case ReadOutcome::kRead:
      break;
  }
  // Files that are no pin list would come out as empty From-To lists, the
  // user's file gone: a list saved as UTF-16 or UTF-8 by an editor, then one
  // converted already, then one whose rows the profile's columns do not fit.
  if (rows.byte_order_mark) return refuse(kPinListByteOrderMark);
  if (const std::optional<std::string> title = ListTitleRow(run.profile, columns->layout);
      title &&
      rows.header_lines.size() == static_cast<std::size_t>(columns->kept.header_skip_count) &&
      rows.header_lines.back() == *title) {
    return refuse(kAlreadyConverted);
  }
  if (rows.has_rows && !rows.has_subnet_values) return refuse(kNoSubnetValues);
  JoinedSubnets joined = JoinCrossReferences(std::move(rows.coded_rows), rows.separator);
  return RunFromTheJoin(run, std::move(rows), std::move(joined), *columns, std::move(rights), files,
                        folder_lock);
}

}  // namespace

int RunProgram(const Services& services, std::string_view tail,
               const std::vector<std::string>& args, std::chrono::milliseconds lock_wait) {
  // Held until the handler below has removed the work file, which is the
  // folder's, not this run's.
  std::unique_ptr<HeldLock> folder_lock;
  std::optional<RunFiles> files;
  try {
    const std::optional<CommandLine> line = ParseCommandLine(services, tail, args);
    if (!line) return 1;
    folder_lock = TakeFolderLock(services, line->input_folder, lock_wait);
    if (!folder_lock) return 1;
    return RunStages(services, *line, files, folder_lock);
  } catch (const std::bad_alloc&) {
    // Every replacement is atomic: the pin list is whole, converted or not.
    if (files) services.disk.Remove(files->work_file_path);
    ShowMessageBox(services.host, kOutOfMemory);
    return 1;
  }
}

std::optional<RunFiles> ResolveFileNames(const Services& services, const CommandLine& line,
                                         const SettingsProfile& profile, std::string& message) {
  RunFiles files;
  files.report_file_path =
      JoinPath(line.input_folder, ProfileTextToFileName(ReportFileName(profile)), services.rules);
  files.work_file_path = JoinPath(
      line.input_folder, ProfileTextToFileName(WorkFileBaseName(profile)) + ".tmp", services.rules);
  // Deleting the old work file, or appending to the report, must never touch the pin list.
  for (const std::string* path : {&files.work_file_path, &files.report_file_path}) {
    if (services.disk.Compare(*path, line.input_path) == Sameness::kSame) {
      message = FillMessage(kSameAsInput, {MessagePath(*path)});
      return std::nullopt;
    }
  }
  return files;
}

bool RunFollowUpProgram(const Services& services, const CommandLine& line) {
  const std::string& name = line.follow_up_program_name;
  if (name.empty() || !services.disk.Exists(line.input_path)) return false;
  // Only a program beside this one may be started.
  if (HasSeparator(name, services.rules) || name == "." || name == "..") return false;
  std::string program = JoinPath(services.host.ProgramFolder(), name, services.rules);
  if (!services.disk.Exists(program)) return false;
  return services.host.RunAndWait(program, line.input_path);
}
