#include "pins/loader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "pins/row_values.h"
#include "platform/large_pages.h"
#include "platform/text_reader.h"
#include "run/message.h"
#include "run/report.h"

namespace {

// The row's value of a mapped column as a text of the table; absent when empty or unmapped.
TextRef CopyMappedValue(PinTable& table, const RowValues& values, int column_index) {
  if (column_index < 0) return {};
  return AddText(table, values[column_index]);
}

// Once the first table is full, the rows read so far tell about how many the
// rest of the file holds: room for them all, and for their texts, is taken at
// once, so a million rows are not copied and paged in again at every doubling.
// Only a hint: when the room cannot be had, the tables grow as they would.
void ReserveForTheRest(PinTable& table, const TextReader& reader, std::int64_t rows_start) {
  const double rows_read = static_cast<double>(table.records.size());
  double rows = static_cast<double>(ExpectedLineCount(reader, table.records.size(), rows_start));
  if (rows == 0) return;
  rows = std::min(rows * 1.1 + kTableGrowth, double{std::numeric_limits<int>::max()});
  double text = static_cast<double>(table.pool.size()) / rows_read * rows;
  text = std::min(text, double{std::numeric_limits<std::uint32_t>::max()});
  if (TryReserveLarge(table.records, static_cast<std::size_t>(rows))) {
    TryReserveLarge(table.pool, static_cast<std::size_t>(text));
  }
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
  const std::int64_t rows_start = reader->Tell();

  PinTable& table = run.pins;
  table = PinTable{};
  if (!CreateTable(run, table.records, table.capacity, fault)) return false;

  // Columns after the last required one are never read here.
  const int needed = 1 + *std::max_element(run.column_map.begin(), run.column_map.end());
  RowValues values;
  for (;;) {
    std::int64_t offset = reader->Tell();
    if (!reader->ReadLine(line)) break;
    std::string_view row = StripLineEnd(line);
    if (row.empty()) continue;
    SplitRowValues(row, needed, values);
    if (IsConnectorRow(values, run.column_map)) continue;

    if (table.records.size() == kTableGrowth) ReserveForTheRest(table, *reader, rows_start);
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
