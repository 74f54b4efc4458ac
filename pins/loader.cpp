#include "pins/loader.h"

#include <algorithm>
#include <string>

#include "pins/row_values.h"
#include "platform/text_reader.h"
#include "run/message.h"
#include "run/report.h"

namespace {

// The row's value of a mapped column as a text of the table; absent when empty or unmapped.
TextRef CopyMappedValue(PinTable& table, const RowValues& values, int column_index) {
  if (column_index < 0) return {};
  return AddText(table, values[column_index]);
}

}  // namespace

bool LoadPins(Run& run, TableFault fault) {
  std::unique_ptr<TextReader> reader = OpenTextReader(run.disk, run.InputPath);
  if (!reader) return false;

  std::string line;
  for (int skipped = 0; skipped < run.HeaderSkipCount; ++skipped) {
    if (!reader->ReadLine(line)) break;
  }
  if (reader->Failed()) return false;

  PinTable& table = run.pins;
  table = PinTable{};
  if (!CreateTable(run, table.records, table.capacity, fault)) return false;

  RowValues values;
  for (;;) {
    std::int64_t offset = reader->Tell();
    if (!reader->ReadLine(line)) break;
    std::string_view row = StripLineEnd(line);
    if (row.empty()) continue;
    SplitRowValues(row, run.InputColumnCount, values);
    if (IsConnectorRow(values, run.column_map)) continue;

    if (!MakeRoomForOne(run, table.records, table.capacity, fault)) {
      FreePins(table);
      return false;
    }

    PinRecord record;
    for (int column = 0; column < kRequiredColumnCount; ++column) {
      record.values[column] = CopyMappedValue(table, values, run.column_map[column]);
    }
    record.line_offset = offset;
    table.records.push_back(record);
  }
  // A read error is not the end of the list: loading part of it would lose pins.
  if (reader->Failed()) {
    FreePins(table);
    return false;
  }
  reader.reset();

  if (table.records.empty()) {
    ReportError(run, kNoValidData);
    FreePins(table);
    return false;
  }
  return true;
}
