#include "compare/run_compare.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "compare/compare_messages.h"
#include "compare/compare_report.h"
#include "compare/pair_wires.h"
#include "compare/wire_list.h"
#include "platform/encoding.h"
#include "platform/text_writer.h"
#include "report/message.h"
#include "report/report.h"
#include "settings/profile_loader.h"

namespace {

// Where the report of a compare goes on Windows: beside the new list.
std::string ReportPathOf(const std::string& new_path) { return new_path + ".diff.txt"; }

// False, with the message shown, when a list cannot be read again.
bool ReadShownRows(const Services& services, const CompareRequest& line, const ListShape& shape,
                   WireList& old_list, WireList& new_list, const Comparison& comparison,
                   ShownRows& shown) {
  std::vector<std::int64_t> old_rows, new_rows;
  for (const WireChange& change : comparison.changes) {
    if (change.old_row_at >= 0) old_rows.push_back(change.old_row_at);
    if (change.new_row_at >= 0) new_rows.push_back(change.new_row_at);
  }
  // The changed wires come in the new list's order; each list is read in its own.
  std::sort(old_rows.begin(), old_rows.end());
  // A row must read again as it read before: a list changed in place since is unreadable.
  const auto read = [&shape](TextReader& file, std::vector<std::int64_t> offsets, ListRows& rows) {
    if (!ReadRows(file, std::move(offsets), rows)) return false;
    std::vector<std::string_view> cells;
    for (std::int64_t offset : rows.offsets) {
      if (!CutRow(RowAt(rows, offset), shape.cell_count, cells)) return false;
    }
    return true;
  };
  if (!read(*old_list.file, std::move(old_rows), shown.old_rows)) {
    ShowMessageBox(services.host,
                   FillMessage(kListUnreadable, {SystemTextToMessage(line.list_paths[0])}));
    return false;
  }
  if (!read(*new_list.file, std::move(new_rows), shown.new_rows)) {
    ShowMessageBox(services.host,
                   FillMessage(kListUnreadable, {SystemTextToMessage(line.list_paths[1])}));
    return false;
  }
  return true;
}

// The report in <NEW>.diff.txt, replaced whole: the path holds the last
// complete report or none, never part of one.
bool WriteReportFile(const Services& services, const std::string& path, const ListShape& shape,
                     const ShownRows& rows, const Comparison& comparison) {
  const WholeFile outcome = WriteWholeFile(services.disk, path, [&](TextWriter& out) {
    WriteReport(shape, rows, comparison, [&out](std::string_view lines) {
      out.Write(lines);
      return !out.Failed();
    });
  });
  if (outcome == WholeFile::kWritten) return true;
  ShowMessageBox(services.host,
                 FillMessage(outcome == WholeFile::kReplaceFailed ? kCannotReplace : kCannotWrite,
                             {SystemTextToMessage(path)}));
  return false;
}

int Compare(const Services& services, const CompareRequest& line, const ConsoleOutput& console) {
  if (line.list_paths.size() != 2 || !line.stray_path.empty()) {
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
  if (shape.bad_ignore) {
    ShowMessageBox(
        services.host,
        FillMessage(kProfileBadLine, {load.path, std::to_string(shape.bad_ignore->line_number),
                                      shape.bad_ignore->line_text}));
    return kCompareTrouble;
  }
  if (!CanCompare(shape)) {
    ShowMessageBox(services.host, FillMessage(kCompareNoEnds, {ProfileStem(line.profile_name)}));
    return kCompareTrouble;
  }
  // The report must never take the place of a list it reads.
  const std::string report_path = ReportPathOf(new_path);
  if (!console && NamesOneOf(services.disk, report_path, {&old_path, &new_path})) {
    ShowMessageBox(services.host, FillMessage(kSameAsInput, {SystemTextToMessage(report_path)}));
    return kCompareTrouble;
  }

  ListRead old_read = ReadWireList(services.disk, old_path, shape);
  if (!old_read.list) {
    ShowMessageBox(services.host, old_read.message);
    return kCompareTrouble;
  }
  // The new list's wires that have an old twin are paired as they are read;
  // the new list keeps only the others.
  WirePairing pairing(*old_read.list);
  ListRead new_read =
      ReadWireList(services.disk, new_path, shape,
                   [&pairing](std::string_view key) { return pairing.TakeTwin(key); });
  if (!new_read.list) {
    ShowMessageBox(services.host, new_read.message);
    return kCompareTrouble;
  }
  const Comparison comparison = pairing.Finish(*new_read.list);
  ShownRows rows;
  if (!ReadShownRows(services, line, shape, *old_read.list, *new_read.list, comparison, rows)) {
    return kCompareTrouble;
  }

  if (console) {
    if (!WriteReport(shape, rows, comparison, console)) {
      ShowMessageBox(services.host, kCannotWriteStandardOutput);
      return kCompareTrouble;
    }
  } else {
    if (!WriteReportFile(services, report_path, shape, rows, comparison)) {
      return kCompareTrouble;
    }
    if (line.show_result) services.host.StartViewer(report_path);
  }
  return comparison.changes.empty() ? kCompareSame : kCompareDiffers;
}

}  // namespace

int RunCompare(const Services& services, const CompareRequest& line, const ConsoleOutput& console) {
  try {
    return Compare(services, line, console);
  } catch (const std::bad_alloc&) {
    // The report file is replaced whole or not at all: only its temporary may be left.
    if (!console && line.list_paths.size() == 2) {
      services.disk.Remove(TemporaryOf(ReportPathOf(line.list_paths[1])));
    }
    ShowMessageBox(services.host, kOutOfMemory);
    return kCompareTrouble;
  }
}
