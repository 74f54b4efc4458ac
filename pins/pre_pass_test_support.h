// The cross-reference pre-pass on its own, as a run makes it: the pin list
// read once, and the joined copy written, as a run that stops writes it. For
// the tests and fuzzers of the pre-pass.
#pragma once

#include <cstdint>
#include <string>

#include "pins/column_map.h"
#include "pins/loader.h"
#include "xref/cross_reference.h"

// What the pre-pass came to: "joined", or where it stopped.
inline std::string JoinPinListFile(Disk& disk, const SettingsProfile& profile,
                                   std::int64_t stretch_bytes, const std::string& input_path,
                                   const std::string& copy_path) {
  const std::optional<CrossReferenceColumns> xref = CrossReferenceColumnsOf(profile);
  if (!xref) return "no columns";
  const ColumnLayout layout = MapColumns(profile);
  // The joining needs none of the shown values.
  const KeptColumns kept = KeptColumnsOf(layout, {}, *xref);
  NotedRows rows;
  switch (ReadPinList(disk, input_path, kept, stretch_bytes, rows)) {
    case ReadOutcome::kCannotOpen:
      return "cannot open";
    case ReadOutcome::kReadError:
      return "read error";
    case ReadOutcome::kRead:
      break;
  }
  switch (WriteJoinedCopy(disk, input_path, copy_path, *xref)) {
    case CopyOutcome::kCannotOpen:
      return "copy cannot be opened";
    case CopyOutcome::kFailed:
      return "copy failed";
    case CopyOutcome::kWritten:
      break;
  }
  return "joined";
}
