#include "compare/run_compare.h"

#include <memory>
#include <new>
#include <string>

#include "compare/compare_messages.h"
#include "compare/pair_wires.h"
#include "compare/wire_list.h"
#include "platform/encoding.h"
#include "platform/text_writer.h"
#include "report/message.h"
#include "report/report.h"
#include "settings/profile_loader.h"

namespace {

constexpr std::size_t kReportBatchBytes = 64 * 1024;

// The report's lines, Shift-JIS, each ending with an LF, handed to `put` a
// batch at a time; false as soon as `put` is.
bool WriteReport(const WireList& old_list, const WireList& new_list, const Comparison& comparison,
                 const std::function<bool(std::string_view)>& put) {
  std::string batch;
  const auto add = [&batch](std::string_view mark, std::string_view row) {
    batch += mark;
    batch += row;
    batch += '\n';
  };
  for (const WireChange& change : comparison.changes) {
    switch (change.change) {
      case Change::kRemoved:
        add("- ", RowOf(old_list, old_list.wires[change.old_wire]));
        break;
      case Change::kAdded:
        add("+ ", RowOf(new_list, new_list.wires[change.new_wire]));
        break;
      case Change::kChanged:
        add("~ ", RowOf(old_list, old_list.wires[change.old_wire]));
        add("> ", RowOf(new_list, new_list.wires[change.new_wire]));
        break;
    }
    if (batch.size() >= kReportBatchBytes) {
      if (!put(batch)) return false;
      batch.clear();
    }
  }
  batch += FillMessage(kCompareSummary,
                       {std::to_string(comparison.removed), std::to_string(comparison.added),
                        std::to_string(comparison.changed)});
  return put(batch);
}

// The report in <NEW>.diff.txt, replaced whole: the path holds the last
// complete report or none, never part of one.
bool WriteReportFile(const Services& services, const std::string& path, const WireList& old_list,
                     const WireList& new_list, const Comparison& comparison) {
  const std::string temporary = path + ".tmp";
  std::unique_ptr<TextWriter> out = OpenTextWriter(services.disk, temporary, WriteMode::kTruncate);
  if (!out) {
    ShowMessageBox(services.host, FillMessage(kCannotWrite, {SystemTextToMessage(path)}));
    return false;
  }
  WriteReport(old_list, new_list, comparison, [&out](std::string_view lines) {
    out->Write(lines);
    return !out->Failed();
  });
  const bool written = out->Finish(/*sync=*/true);
  out.reset();
  if (!written) {
    services.disk.Remove(temporary);
    ShowMessageBox(services.host, FillMessage(kCannotWrite, {SystemTextToMessage(path)}));
    return false;
  }
  if (!services.disk.Replace(temporary, path)) {
    services.disk.Remove(temporary);
    ShowMessageBox(services.host, FillMessage(kCannotReplace, {SystemTextToMessage(path)}));
    return false;
  }
  return true;
}

int Compare(const Services& services, const CommandLine& line, const ConsoleOutput& console) {
  if (line.list_paths.size() != 2 || !line.input_path.empty()) {
    ShowMessageBox(services.host, kCompareNeedsTwoLists);
    return kCompareTrouble;
  }
  const std::string& old_path = line.list_paths[0];
  const std::string& new_path = line.list_paths[1];
  const ProfileLoad load = LoadSettingsProfile(services.disk, line.profile_name,
                                               services.host.ProgramFolder(), services.rules);
  if (!load.profile) {
    ShowMessageBox(services.host, load.message);
    return kCompareTrouble;
  }
  const ListShape shape = ListShapeOf(*load.profile);
  if (!CanCompare(shape)) {
    ShowMessageBox(services.host, FillMessage(kCompareNoEnds, {line.profile_name}));
    return kCompareTrouble;
  }
  // The report must never take the place of a list it reads.
  const std::string report_path = new_path + ".diff.txt";
  if (!console) {
    for (const std::string* list : {&old_path, &new_path}) {
      if (services.disk.Compare(report_path, *list) == Sameness::kSame) {
        ShowMessageBox(services.host,
                       FillMessage(kSameAsInput, {SystemTextToMessage(report_path)}));
        return kCompareTrouble;
      }
    }
  }

  ListRead old_read = ReadWireList(services.disk, old_path, shape);
  if (!old_read.list) {
    ShowMessageBox(services.host, old_read.message);
    return kCompareTrouble;
  }
  ListRead new_read = ReadWireList(services.disk, new_path, shape);
  if (!new_read.list) {
    ShowMessageBox(services.host, new_read.message);
    return kCompareTrouble;
  }
  const Comparison comparison = CompareWires(*old_read.list, *new_read.list);

  if (console) {
    if (!WriteReport(*old_read.list, *new_read.list, comparison, console)) {
      ShowMessageBox(services.host, kCannotWriteStandardOutput);
      return kCompareTrouble;
    }
  } else {
    if (!WriteReportFile(services, report_path, *old_read.list, *new_read.list, comparison)) {
      return kCompareTrouble;
    }
    if (line.show_result) services.host.StartViewer(report_path);
  }
  return comparison.changes.empty() ? kCompareSame : kCompareDiffers;
}

}  // namespace

int RunCompare(const Services& services, const CommandLine& line, const ConsoleOutput& console) {
  try {
    return Compare(services, line, console);
  } catch (const std::bad_alloc&) {
    // The report file is replaced whole or not at all: only its temporary may be left.
    if (!console && line.list_paths.size() == 2) {
      services.disk.Remove(line.list_paths[1] + ".diff.txt.tmp");
    }
    ShowMessageBox(services.host, kOutOfMemory);
    return kCompareTrouble;
  }
}
