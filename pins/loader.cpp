#include "pins/loader.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "pins/row_values.h"
#include "platform/text_reader.h"
#include "run/message.h"
#include "run/report.h"

namespace {

// Reports a table that could not get `capacity` records.
void ReportTableFailure(Run& run, std::string_view pattern, std::int64_t capacity) {
  ReportError(run,
              FillMessage(pattern, {std::to_string(capacity), std::to_string(sizeof(PinRecord))}));
}

// The row's value of a mapped column as a text of the table; absent when empty or unmapped.
TextRef CopyMappedValue(PinTable& table, const RowValues& values, int column_index) {
  if (column_index < 0) return {};
  return AddText(table, values[column_index]);
}

}  // namespace

void ReserveRecordsGeometrically(std::vector<PinRecord>& records, std::size_t capacity) {
  if (records.capacity() < capacity) records.reserve(std::max(capacity, 2 * records.capacity()));
}

bool LoadPins(Run& run, ReserveRecords reserve) {
  std::unique_ptr<TextReader> reader = OpenTextReader(run.disk, run.InputPath);
  if (!reader) return false;

  std::string line;
  for (int skipped = 0; skipped < run.HeaderSkipCount; ++skipped) {
    if (!reader->ReadLine(line)) break;
  }
  if (reader->Failed()) return false;

  PinTable& table = run.pins;
  table = PinTable{};
  try {
    reserve(table.records, kTableGrowth);
  } catch (const std::bad_alloc&) {
    ReportTableFailure(run, kCallocFailed, kTableGrowth);
    FreePins(table);
    return false;
  }
  table.capacity = kTableGrowth;

  RowValues values;
  for (;;) {
    std::int64_t offset = reader->Tell();
    if (!reader->ReadLine(line)) break;
    std::string_view row = StripLineEnd(line);
    if (row.empty()) continue;
    SplitRowValues(row, run.InputColumnCount, values);
    if (IsConnectorRow(values, run.column_map)) continue;

    if (static_cast<int>(table.records.size()) == table.capacity) {
      std::int64_t grown = std::int64_t{table.capacity} + kTableGrowth;
      try {
        // The capacity is reported as an int; beyond that the table cannot grow.
        if (grown > std::numeric_limits<int>::max()) throw std::bad_alloc();
        reserve(table.records, static_cast<std::size_t>(grown));
      } catch (const std::bad_alloc&) {
        ReportTableFailure(run, kReallocFailed, grown);
        FreePins(table);
        return false;
      }
      table.capacity = static_cast<int>(grown);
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
