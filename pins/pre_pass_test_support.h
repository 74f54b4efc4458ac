// The cross-reference pre-pass on its own, as a run makes it: the pin list
// read once, and the joined copy written, as a run that stops writes it. For
// the tests and fuzzers of the pre-pass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pins/column_map.h"
#include "pins/loader.h"
#include "platform/text_reader.h"
#include "xref/cross_reference.h"

// What the pre-pass came to: "joined", or where it stopped.
inline std::string JoinPinListFile(Disk& disk, const SettingsProfile& profile,
                                   const std::string& input_path, const std::string& copy_path) {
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
  switch (WriteJoinedCopy(disk, input_path, copy_path, *xref)) {
    case CopyOutcome::kCannotOpen:
      return "copy cannot be opened";
    case CopyOutcome::kFailed:
      return "copy failed";
    case CopyOutcome::kWritten:
      break;
  }
  // The copy collects its codes on a read of its own: the codes the read
  // above noted must join the lines alike.
  const JoinedSubnets joined = JoinCrossReferences(std::move(rows.coded_rows), rows.separator);
  std::unique_ptr<TextReader> lines = OpenTextReader(disk, input_path);
  std::string from_noted;
  for (std::string line; lines && lines->ReadLine(line);) {
    std::string joined_line;
    AppendJoinedLine(line, *xref, joined, joined_line);
    for (char byte : joined_line)
      from_noted += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  }
  std::unique_ptr<ReadableFile> copy = disk.OpenForReading(copy_path);
  std::string written;
  char buffer[4096];
  for (std::int64_t n; copy && (n = copy->Read(buffer, sizeof buffer)) > 0;)
    written.append(buffer, n);
  return from_noted == written ? "joined" : "the noted rows join otherwise";
}
