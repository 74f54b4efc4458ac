#include "run/run_sequence.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "generated/version.h"
#include "ordering/order_pins.h"
#include "output/design_checks.h"
#include "output/list_checks.h"
#include "output/workbook.h"
#include "output/writer.h"
#include "picture/picture.h"
#include "pins/column_map.h"
#include "pins/kept_columns.h"
#include "pins/loader.h"
#include "pins/merge.h"
#include "platform/background.h"
#include "platform/encoding.h"
#include "platform/memory.h"
#include "platform/path.h"
#include "platform/text_writer.h"
#include "report/message.h"
#include "report/report.h"
#include "run/command_line.h"
#include "run/folder_lock.h"
#include "run/staged.h"
#include "settings/profile_loader.h"
#include "xref/cross_reference.h"

namespace {

std::string MessagePath(const std::string& path) { return SystemTextToMessage(path); }

// The design checks the profile asks for, after the run's other messages:
// codes without a partner, then unwired pins, nets with several wire
// numbers, nets of single pins joined by their wire number, output columns
// and a title row the input lacks, a list in UTF-8, wire numbers shared by
// nets, and the cells the workbook cuts, when there is one. `heading` comes
// before the first. Each is also kept for the picture and for the workbook,
// when there are. False when the report file could not be written.
bool ReportFindings(const Reporter& reporter, std::string heading, const SettingsProfile& profile,
                    const RunColumns& columns, const ListText& list,
                    const std::vector<UnpairedCode>& unpaired_codes, const OrderedTable& table,
                    const std::vector<std::uint32_t>& joined, const NetWireNumbers& walk,
                    std::vector<PictureFinding>* pictured, WorkbookSource* workbook,
                    std::size_t& count) {
  const ChecksSection& checks = ChecksSectionOf(profile);
  const KeptColumns& kept = columns.kept;
  FindingReport report(reporter, heading);
  // The workbook's sheet of findings holds the report's lines, without their line ends.
  auto listed = [workbook, &heading](std::string_view finding) {
    if (!workbook) return;
    auto line = [](std::string_view text) {
      return std::string(text.substr(0, text.size() - (text.ends_with('\n') ? 1 : 0)));
    };
    if (workbook->findings.empty()) workbook->findings.push_back(line(heading));
    workbook->findings.push_back(line(finding));
  };
  for (const UnpairedCode& code : unpaired_codes) {
    const std::string finding = FillMessage(kUnpairedCode, {code.code, code.page});
    report.Add(finding);
    listed(finding);
    if (pictured) pictured->push_back({finding, kNoPlace, code.page, code.position});
  }
  const FindingSink add = [&report, &listed, pictured](std::string_view finding,
                                                       std::size_t place) {
    report.Add(finding);
    listed(finding);
    if (pictured) pictured->push_back({std::string(finding), place, {}});
  };
  if (checks.unwired_pins) CheckUnwiredPins(table, kept, add);
  if (checks.wire_numbers) CheckWireNumbers(table, walk, add);
  if (checks.wire_number_joins) CheckWireNumberJoins(table, kept, joined, add);
  if (checks.columns) {
    CheckOutputColumns(profile, columns.layout, add);
    CheckTitleRow(profile, list.title_row, add);
  }
  if (checks.encoding) CheckEncoding(list.head, add);
  if (checks.shared_wire_numbers) CheckSharedWireNumbers(table, walk, add);
  if (workbook) CheckWorkbookCells(*workbook, add);
  count = report.count();
  return report.Finish();
}

// One conversion's givens, for the stages below.
struct Conversion {
  const Services& services;
  const CommandLine& line;
  const SettingsProfile& profile;
  const RunColumns& columns;
  const StageObserver& observe;
};

// The pin list read once, with its rights for the files that take its place.
struct ReadList {
  NotedRows rows;
  std::optional<FileRights> rights;
};

// Reads the pin list, refusing before anything is written the files that it
// must never replace: a read-only one, then files that are no pin list and
// would come out as empty From-To lists, the user's file gone (a list saved
// as UTF-16 or UTF-8 by an editor, one converted already, one whose rows the
// profile's columns do not fit).
Staged<ReadList> ReadInput(const Conversion& run) {
  const std::string& path = run.line.input_path;
  auto refuse = [&](std::string_view pattern) {
    return MessageBoxStop(FillMessage(pattern, {MessagePath(path)}));
  };
  ReadList read;
  // A file the user made read-only is never replaced, whoever runs this.
  read.rights = run.services.disk.RightsOf(path);
  if (read.rights && read.rights->read_only) return refuse(kReadOnlyPinList);
  NotedRows& rows = read.rows;
  switch (ReadPinList(run.services.disk, path, run.columns.kept, rows)) {
    case ReadOutcome::kCannotOpen:
      return Stop{};
    case ReadOutcome::kReadError:
      return refuse(kFileUnreadable);
    case ReadOutcome::kRead:
      break;
  }
  if (StartsWithByteOrderMark(rows.head)) return refuse(kPinListByteOrderMark);
  // A From-To list is told by its title row where the profile writes one,
  // and by its rows' shape whatever profile wrote it.
  const std::optional<std::string> title = ListTitleRow(run.profile, run.columns.layout);
  if ((title &&
       rows.header_lines.size() == static_cast<std::size_t>(run.columns.kept.header_skip_count) &&
       rows.header_lines.back() == *title) ||
      (rows.has_rows && rows.rows_end_as_cells)) {
    return refuse(kAlreadyConverted);
  }
  if (rows.has_rows && !rows.has_subnet_values) return refuse(kNoSubnetValues);
  return read;
}

// Removes the work file, which is the folder's, when the run leaves without
// putting it in place: on a stop, or when memory runs out.
class WorkFileGuard {
 public:
  WorkFileGuard(Disk& disk, std::string path) : disk_(disk), path_(std::move(path)) {}
  WorkFileGuard(const WorkFileGuard&) = delete;
  WorkFileGuard& operator=(const WorkFileGuard&) = delete;
  ~WorkFileGuard() {
    if (!placed_) disk_.Remove(path_);
  }
  void Placed() { placed_ = true; }

 private:
  Disk& disk_;
  std::string path_;
  bool placed_ = false;
};

// The report file exists beside the list from here on, empty when new.
Staged<Done> TouchReportFile(const Reporter& reporter) {
  std::unique_ptr<TextWriter> report =
      OpenTextWriter(reporter.disk, reporter.report_file_path, WriteMode::kAppend);
  if (report && report->Finish(/*sync=*/false)) return Done{};
  reporter.host.WriteStandardError(
      FillMessage(kReportFileCannotOpen, {MessagePath(reporter.report_file_path)}));
  return Stop{};
}

// Writes the From-To list into the work file and puts it in the pin list's
// place; the number of wire rows.
Staged<std::int64_t> PutListInPlace(const Conversion& run, const RunFiles& files,
                                    const OrderedTable& table) {
  Disk& disk = run.services.disk;
  const std::string& input_path = run.line.input_path;
  disk.Remove(input_path + ".org");
  std::int64_t wires = 0;
  const WholeFile outcome = WriteWholeFile(
      disk, input_path,
      [&](TextWriter& out) {
        wires = WriteFromToList(out, run.profile, table, run.columns.layout, run.columns.kept);
      },
      files.rights(), files.work_file_path);
  switch (outcome) {
    case WholeFile::kWritten:
      return wires;
    case WholeFile::kReplaceFailed:
      return ReportStop(FillMessage(kCannotReplace, {MessagePath(input_path)}));
    case WholeFile::kCannotOpen:
    case WholeFile::kWriteFailed:
      break;
  }
  // A partial From-To list never takes the pin list's place.
  return ReportStop(FillMessage(kCannotWrite, {MessagePath(files.work_file_path)}));
}

// Whether a file written beside the list, or its temporary, would be the
// report or the work file, which a profile may name so: neither is written over.
bool NamesARunFile(Disk& disk, const RunFiles& files, const std::string& path) {
  for (const std::string& written : {path, TemporaryOf(path)}) {
    if (NamesOneOf(disk, written, {&files.report_file_path, &files.work_file_path})) return true;
  }
  return false;
}

// Writes the picture beside the From-To list, put in place as the list is.
Staged<Done> PutPictureInPlace(const Conversion& run, const RunFiles& files,
                               const OrderedTable& table, PageData data,
                               const PictureSource& source, const std::string& picture_path) {
  const Stop cannot_write = ReportStop(FillMessage(kCannotWrite, {MessagePath(picture_path)}));
  if (NamesARunFile(run.services.disk, files, picture_path)) return cannot_write;
  const WholeFile outcome = WriteWholeFile(
      run.services.disk, picture_path,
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
  if (outcome != WholeFile::kWritten) return cannot_write;
  return Done{};
}

// Writes the workbook beside the From-To list, put in place as the picture
// is. A workbook that cannot be written or replaced leaves none: the last
// one would not match the list.
Staged<Done> PutWorkbookInPlace(const Conversion& run, const RunFiles& files,
                                const WorkbookSource& source, const std::string& workbook_path) {
  Disk& disk = run.services.disk;
  const Stop cannot_write = ReportStop(FillMessage(kCannotWrite, {MessagePath(workbook_path)}));
  if (NamesARunFile(disk, files, workbook_path)) return cannot_write;
  const std::int64_t created = run.services.host.UniversalTime();
  const std::string& folder = run.line.input_folder;
  const WholeFile outcome = WriteWholeFileAt(
      disk, workbook_path,
      [&](const std::string& temporary) {
        std::unique_ptr<WorkbookFile> file =
            run.services.open_workbook
                ? run.services.open_workbook(temporary, folder, created)
                : OpenXlsxWorkbook(SystemPathAsUtf8(temporary), folder, created);
        return file && WriteWorkbook(*file, source);
      },
      files.rights());
  if (outcome == WholeFile::kWritten) return Done{};
  disk.Remove(workbook_path);
  return cannot_write;
}

// What a run that reached its end leaves for the programs started after it.
struct Converted {
  bool wires_written = false;
  bool findings = false;
  std::string report_file_path;
  std::optional<std::string> picture_to_open;
};

// The stages in their order, each given what the ones before it made; the
// first stop ends them. `reporter` is set once the report file is known.
Staged<Converted> ConvertStages(const Conversion& run, std::optional<Reporter>& reporter) {
  auto stage_done = [&run](std::string_view stage) { return !run.observe || run.observe(stage); };
  Staged<ReadList> read = ReadInput(run);
  if (!read.ok()) return read.stop();
  if (!stage_done("read")) return Stop{};
  JoinedSubnets joined =
      JoinCrossReferences(std::move(read->rows.coded_rows), read->rows.separator);
  std::vector<UnpairedCode> unpaired_codes;
  if (ChecksSectionOf(run.profile).cross_references) unpaired_codes = joined.UnpairedCodes();
  if (!stage_done("join")) return Stop{};

  Staged<RunFiles> files = ResolveFileNames(run.services, run.line, run.profile);
  if (!files.ok()) return files.stop();
  files->list_rights = std::move(read->rights);
  reporter.emplace(Reporter{run.services.disk, run.services.host, files->report_file_path});
  WorkFileGuard work_file(run.services.disk, files->work_file_path);
  run.services.disk.Remove(files->work_file_path);  // left by an earlier run
  if (!ReportMissingColumns(*reporter, run.line.profile_name, run.columns.layout)) return Stop{};

  const ListText list = TakeListText(run.profile, read->rows);
  const PictureSection& picture = PictureSectionOf(run.profile);
  PictureSource source;
  if (picture.write) {
    // The drawing's title: the pin list's lines before its title row.
    source.header_lines = std::move(read->rows.header_lines);
    source.header_lines.resize(
        std::min(source.header_lines.size(),
                 static_cast<std::size_t>(HeaderLineCount(HeaderSectionOf(run.profile)))));
  }
  std::string failure;
  PinTable pins = LoadPins(std::move(read->rows), std::move(joined), run.columns.kept, failure);
  if (!failure.empty()) return ReportStop(failure);
  if (!stage_done("load")) return Stop{};
  // The run goes on without the merge when it fails, but not without a report file.
  MergedSubnets merged = MergeNetsByWireNumber(*reporter, pins);
  if (merged.stop) return Stop{};
  if (!stage_done("merge")) return Stop{};
  const OrderedTable table = OrderPins(std::move(pins), std::move(merged.ids));
  if (!stage_done("order")) return Stop{};

  // The picture's pins are made on a second thread while the From-To list is
  // written and the findings told: all of them only read the table, and this
  // part of the picture converts no text. It pays (bench/run picture).
  std::optional<Background<PageData>> pin_data;
  if (picture.write) {
    LabelColumnsOf(run.profile, run.columns.layout, source.label_columns, source.label_titles);
    source.numbered = run.columns.layout.row_numbering;
    source.first_row_number = run.columns.layout.first_row_number;
    source.row_number_width = run.columns.layout.row_number_width;
    std::vector<std::string_view> pages;
    for (const UnpairedCode& code : unpaired_codes) pages.push_back(code.page);
    pin_data.emplace([&table, &run, &source, pages = std::move(pages)] {
      return MakePinData(table, run.columns.kept, source, pages);
    });
  }

  // One walk of the table for both checks of wire numbers, made as the
  // picture's pins are, while the list is written (bench/run checks).
  const ChecksSection& checks = ChecksSectionOf(run.profile);
  std::optional<Background<NetWireNumbers>> wire_walk;
  if (checks.wire_numbers || checks.shared_wire_numbers) {
    wire_walk.emplace(
        [&table, shared = checks.shared_wire_numbers] { return WalkWireNumbers(table, shared); });
  }

  if (Staged<Done> touched = TouchReportFile(*reporter); !touched.ok()) return touched.stop();
  Staged<std::int64_t> wires = PutListInPlace(run, *files, table);
  if (!wires.ok()) return wires.stop();
  work_file.Placed();
  if (!stage_done("write")) return Stop{};

  // Findings are told only once the run has done its work.
  const std::string& input_path = run.line.input_path;
  const std::string time = run.services.host.LocalTime();
  std::vector<PictureFinding> pictured;
  std::optional<WorkbookSource> workbook;
  if (WorkbookSectionOf(run.profile).write) {
    workbook.emplace(WorkbookSource{run.profile, table, run.columns.layout, run.columns.kept, {}});
  }
  std::size_t findings = 0;
  std::string heading = FillMessage(kFindingsOfRun, {time, MessagePath(input_path)});
  if (!ReportFindings(*reporter, std::move(heading), run.profile, run.columns, list, unpaired_codes,
                      table, merged.joined, wire_walk ? wire_walk->Take() : NetWireNumbers{},
                      picture.write ? &pictured : nullptr, workbook ? &*workbook : nullptr,
                      findings)) {
    return Stop{};
  }
  if (!stage_done("findings")) return Stop{};

  Converted converted{*wires > 0, findings > 0, files->report_file_path, std::nullopt};
  std::optional<Stop> beside_failed;
  if (pin_data) {
    const std::string picture_path = input_path + ".html";
    PageData data = pin_data->Take();
    pin_data.reset();
    source.list_name = MessagePath(input_path);
    source.time = time;
    source.version = FROMTO_VERSION;
    source.findings = std::move(pictured);
    Staged<Done> drawn =
        PutPictureInPlace(run, *files, table, std::move(data), source, picture_path);
    // The workbook is written though the picture is not: a last run's would not match the list.
    if (!drawn.ok()) {
      beside_failed = drawn.stop();
    } else {
      if (picture.open) converted.picture_to_open = picture_path;
      if (!stage_done("picture")) return Stop{};
    }
  }
  if (workbook) {
    Staged<Done> booked = PutWorkbookInPlace(run, *files, *workbook, input_path + ".xlsx");
    if (!booked.ok()) {
      // Both failures are told, in one message.
      if (beside_failed) booked.stop().message = beside_failed->message + booked.stop().message;
      return booked.stop();
    }
    if (!stage_done("workbook")) return Stop{};
  }
  if (beside_failed) return *beside_failed;
  return converted;
}

// Shows a stop where it says.
void ShowStop(const Services& services, const std::optional<Reporter>& reporter, const Stop& stop) {
  switch (stop.shown) {
    case Stop::Shown::kNothing:
      break;
    case Stop::Shown::kMessageBox:
      ShowMessageBox(services.host, stop.message);
      break;
    case Stop::Shown::kReport:
      (void)ReportError(*reporter, stop.message);
      break;
  }
}

// The conversion after the command line and the folder's lock: the profile,
// its columns, the stages; what to start once the lock is let go, or the
// exit code of a stopped run.
Staged<Converted> Convert(const Services& services, const CommandLine& line,
                          const StageObserver& observe) {
  ProfileLoad load = LoadSettingsProfile(services.disk, line.profile_name,
                                         services.host.ProgramFolder(), services.rules);
  if (!load.profile) {
    ShowMessageBox(services.host, load.message);
    return Stop{};
  }
  const std::optional<RunColumns> columns = PrepareColumns(*load.profile);
  if (!columns) {
    // Without both the run cannot join a net: it says which it lacks, before
    // the report file is known.
    int code = -1;
    int subnet = -1;
    FindCrossReferenceColumns(*load.profile, code, subnet);
    const std::string profile = SystemTextToMessage(ProfileStem(line.profile_name));
    for (const auto& [index, name] :
         {std::pair{code, "NX_REF_CODE"}, std::pair{subnet, "SUBNET"}}) {
      if (index < 0)
        ShowMessageBox(services.host, FillMessage(kMissingRequiredColumn, {profile, name}));
    }
    return Stop{};
  }
  std::optional<Reporter> reporter;
  const Conversion run{services, line, *load.profile, *columns, observe};
  Staged<Converted> converted = ConvertStages(run, reporter);
  if (!converted.ok()) ShowStop(services, reporter, converted.stop());
  return converted;
}

}  // namespace

int RunProgram(const Services& services, std::string_view tail,
               const std::vector<std::string>& args, std::chrono::milliseconds lock_wait,
               const StageObserver& observe) {
  // Held while the stages' frames are left, and their work file removed, as
  // memory runs out: the work file is the folder's, not this run's.
  std::unique_ptr<HeldLock> folder_lock;
  // The join's and the writer's second threads would each grow a heap of
  // their own (bench/run hostile, dense, peak RSS).
  ShareOneHeap();
  try {
    const std::optional<CommandLine> line = ParseCommandLine(services, tail, args);
    if (!line) return 1;
    folder_lock = TakeFolderLock(services, line->input_folder, lock_wait);
    if (!folder_lock) return 1;
    Staged<Converted> converted = Convert(services, *line, observe);
    if (!converted.ok()) return 1;
    // The programs started next may take their time, or start another run here.
    folder_lock.reset();
    if (converted->wires_written) {
      RunFollowUpProgram(services, *line);
      if (line->show_result) {
        services.host.StartViewer(line->input_path);
        if (converted->findings) services.host.StartViewer(converted->report_file_path);
        if (converted->picture_to_open) services.host.StartBrowser(*converted->picture_to_open);
      }
    }
    return 0;
  } catch (const std::bad_alloc&) {
    // Every replacement is atomic: the pin list is whole, converted or not.
    ShowMessageBox(services.host, kOutOfMemory);
    return 1;
  }
}

Staged<RunFiles> ResolveFileNames(const Services& services, const CommandLine& line,
                                  const SettingsProfile& profile) {
  RunFiles files;
  files.report_file_path =
      JoinPath(line.input_folder, ProfileTextToFileName(ReportFileName(profile)), services.rules);
  files.work_file_path = JoinPath(
      line.input_folder, ProfileTextToFileName(WorkFileBaseName(profile)) + ".tmp", services.rules);
  // Deleting the old work file, or appending to the report, must never touch the pin list.
  for (const std::string* path : {&files.work_file_path, &files.report_file_path}) {
    if (NamesOneOf(services.disk, *path, {&line.input_path})) {
      return MessageBoxStop(FillMessage(kSameAsInput, {MessagePath(*path)}));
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
