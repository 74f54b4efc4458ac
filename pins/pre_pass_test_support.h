// The cross-reference pre-pass on its own: the pin list read once, its
// coded rows joined, and its lines joined as loading joins them. For the
// tests and fuzzers of the pre-pass.
#pragma once

#include <memory>
#include <string>

#include "pins/column_map.h"
#include "pins/loader.h"
#include "platform/text_mode_test_support.h"
#include "platform/text_reader.h"
#include "xref/cross_reference.h"

// What the pre-pass came to: "joined", or where it stopped. `joined` gets
// the pin list with its rows joined as loading joins them, each LF as CR LF.
inline std::string JoinPinListFile(Disk& disk, const SettingsProfile& profile,
                                   const std::string& input_path, std::string* joined = nullptr) {
  const std::optional<CrossReferenceColumns> xref = CrossReferenceColumnsOf(profile);
  if (!xref) return "no columns";
  const ColumnLayout layout = MapColumns(profile);
  // The joining needs none of the shown values.
  const KeptColumns kept = KeptColumnsOf(layout, {}, *xref);
  NotedRows rows;
  switch (ReadPinList(disk, input_path, kept, rows)) {
    case ReadOutcome::kCannotOpen:
      return "cannot open";
    case ReadOutcome::kReadError:
      return "read error";
    case ReadOutcome::kRead:
      break;
  }
  const JoinedSubnets nets = JoinCrossReferences(std::move(rows.coded_rows), rows.separator);
  std::unique_ptr<TextReader> lines = OpenTextReader(disk, input_path);
  std::string out;
  for (std::string line; lines && lines->ReadLine(line);) {
    std::string joined_line;
    AppendJoinedLine(line, *xref, nets, joined_line);
    out += OnDisk(joined_line);
  }
  if (joined) *joined = std::move(out);
  return "joined";
}
