#include "pins/loader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "pins/row_values.h"
#include "platform/background.h"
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
// file holds up to `end`: room for them all, and for their texts, is taken at
// once, so a million rows are not copied and paged in again at every doubling.
// Only a hint: when the room cannot be had, the tables grow as they would.
void ReserveForTheRest(PinTable& table, const TextReader& reader, std::int64_t rows_start,
                       std::int64_t end) {
  const double rows_read = static_cast<double>(table.records.size());
  double rows =
      static_cast<double>(ExpectedLineCount(reader, table.records.size(), rows_start, end));
  if (rows == 0) return;
  rows = std::min(rows * 1.1 + kTableGrowth, double{std::numeric_limits<int>::max()});
  double text = static_cast<double>(table.pool.size()) / rows_read * rows;
  text = std::min(text, double{std::numeric_limits<std::uint32_t>::max()});
  if (TryReserveLarge(table.records, static_cast<std::size_t>(rows))) {
    TryReserveLarge(table.pool, static_cast<std::size_t>(text));
  }
}

// Reads the rows of `reader` into `table`, room for the rows up to `end`
// taken early; `make_room` is asked before each record is stored. False on a
// read error, or when there was no room.
template <typename MakeRoom>
bool LoadRows(TextReader& reader, const ColumnMap& column_map, std::int64_t end, PinTable& table,
              MakeRoom make_room) {
  const std::int64_t rows_start = reader.Tell();
  // Columns after the last required one are never read here.
  const int needed = 1 + *std::max_element(column_map.begin(), column_map.end());
  std::string line;
  RowValues values;
  for (;;) {
    std::int64_t offset = reader.Tell();
    if (!reader.ReadLine(line)) break;
    std::string_view row = StripLineEnd(line);
    if (row.empty()) continue;
    SplitRowValues(row, needed, values);
    if (IsConnectorRow(values, column_map)) continue;

    if (table.records.size() == kTableGrowth) ReserveForTheRest(table, reader, rows_start, end);
    if (!make_room()) return false;

    PinRecord record;
    for (int column = 0; column < kRequiredColumnCount; ++column) {
      record.values[column] = CopyMappedValue(table, values, column_map[column]);
    }
    record.line_offset = offset;
    table.records.push_back(record);
  }
  return !reader.Failed();
}

// Appends the records of `part` with their texts, as if loaded one by one.
template <typename MakeRoom>
bool AppendRows(PinTable& table, const PinTable& part, MakeRoom make_room) {
  // The part's texts keep their places after the table's own; its spare byte
  // at offset 0 is left behind.
  std::size_t base = 0;
  if (!part.pool.empty()) {
    if (table.pool.empty()) table.pool += '\0';
    base = table.pool.size() - 1;
    if (base + part.pool.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::bad_alloc();
    }
    // Grown here rather than by the append, so that the pool keeps large pages.
    ReserveLarge(table.pool, table.pool.size() + part.pool.size());
    table.pool.append(part.pool, 1);
  }
  for (PinRecord record : part.records) {
    if (!make_room()) return false;
    for (TextRef& ref : record.values) {
      if (ref.at != 0) ref.at += static_cast<std::uint32_t>(base);
    }
    table.records.push_back(record);
  }
  return true;
}

}  // namespace

bool LoadPins(Run& run, TableFault fault) {
  std::unique_ptr<TextReader> reader = OpenTextReader(run.disk, run.input_path);
  if (!reader) return false;

  std::string line;
  for (int skipped = 0; skipped < run.header_skip_count; ++skipped) {
    if (!reader->ReadLine(line)) break;
  }
  if (reader->Failed()) return false;

  PinTable& table = run.pins;
  table = PinTable{};
  if (!CreateTable(run, table.records, table.capacity, fault)) return false;
  auto make_room = [&] { return MakeRoomForOne(run, table.records, table.capacity, fault); };
  const std::int64_t end = reader->FileSize();

  // A large list is read in two halves, the second on another thread into a
  // table of its own, whose rows then follow the first half's.
  const std::int64_t rest = end - reader->Tell();
  std::vector<std::int64_t> cuts = {reader->Tell()};
  if (rest >= 2 * run.stretch_bytes) cuts = CutIntoStretches(*reader, rest / 2);
  if (cuts.size() > 2) cuts.resize(2);
  std::unique_ptr<TextReader> second;
  if (cuts.size() == 2) second = OpenTextReader(run.disk, run.input_path);
  bool complete = false;
  if (second) {
    PinTable part;
    Background<bool> second_half([&] {
      ReadStretch(*second, cuts, 1);
      return LoadRows(*second, run.column_map, end, part, [] { return true; });
    });
    ReadStretch(*reader, cuts, 0);
    const bool first_read = LoadRows(*reader, run.column_map, end, table, make_room);
    if (!first_read) {
      // Loading stopped in the first half, as it would reading in one go:
      // whatever befell the second half never happened.
      try {
        second_half.Wait();
      } catch (const std::bad_alloc&) {
      }
      FreePins(table);
      return false;
    }
    const bool second_read = second_half.Wait();
    if (reader->ReachedStop()) {
      // The rows before a read error count, as they would read in one go.
      complete = AppendRows(table, part, make_room) && second_read;
    } else {
      // A Ctrl-Z ended the file in the first half: the second never counted.
      complete = true;
    }
  } else {
    complete = LoadRows(*reader, run.column_map, end, table, make_room);
  }
  // A read error is not the end of the list: loading part of it would lose pins.
  if (!complete) {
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
