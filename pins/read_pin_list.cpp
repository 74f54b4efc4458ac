#include "pins/read_pin_list.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "platform/memory.h"
#include "platform/text_reader.h"
#include "report/message.h"
#include "xref/tokenize.h"

using enum RequiredColumn;

namespace {

// Once the first table is full, the rows read so far tell about how many the
// file holds up to `end`: room for them all, and for their texts, is taken at
// once, so a million rows are not copied and paged in again at every doubling
// (bench/run hostile). Only a hint: when the room cannot be had, the tables grow as they would.
void ReserveForTheRest(PinTable& table, const TextReader& reader, std::int64_t rows_start,
                       std::int64_t end) {
  const double rows_read = static_cast<double>(table.records.size());
  double rows =
      static_cast<double>(ExpectedLineCount(reader, table.records.size(), rows_start, end));
  if (rows == 0) return;
  rows = std::min(rows * 1.1 + kTableGrowth, double{std::numeric_limits<int>::max()});
  double text = static_cast<double>(table.pool.size()) / rows_read * rows;
  text = std::min(text, double{std::numeric_limits<std::uint32_t>::max()});
  if (TryReserve(table.records, static_cast<std::size_t>(rows))) {
    TryReserve(table.pool, static_cast<std::size_t>(text));
  }
}

// Notes the lines of one reader into `rows`. `make_room` is asked before each
// record is stored; once it says no, no record is stored any more, but coded
// rows still are, as the join needs them all.
template <typename MakeRoom>
class LineNoter {
 public:
  LineNoter(const KeptColumns& kept, bool join_every_row, NotedRows& rows, MakeRoom make_room)
      : kept_(kept), join_every_row_(join_every_row), rows_(rows), make_room_(make_room) {}

  // Notes every line `reader` gives, up to raw offset `end` at most; false
  // on a read error.
  bool NoteLines(TextReader& reader, std::int64_t end) {
    reader_ = &reader;
    rows_start_ = reader.Tell();
    end_ = end;
    std::string spill;
    std::string_view line;
    while (reader.ReadLine(line, spill)) NoteLine(line, /*in_header=*/false);
    return !reader.Failed();
  }

  // Whether every coded row's sub-net is a plain token, so that a row given
  // it as its joined SUBNET keeps its values' places.
  bool coded_subnets_simple() const { return coded_subnets_simple_; }

  void NoteLine(std::string_view line, bool in_header) {
    if (rows_.separator.empty()) rows_.separator = SeparatorOf(line);
    // Where every quote byte of the line is one of its tokens' own, the row,
    // cut at its quotes as loading and writing cut a line, gives its tokens'
    // texts, and so does its joined line, whatever is rebuilt around them.
    std::size_t stray_quotes = 0;
    SplitAllQuotedTokens(line, tokens_, stray_quotes);
    const bool row = kept_.xref.IsRow(tokens_.size());
    const bool coded = row && IsCodedRow(tokens_, kept_.xref);
    if (!in_header) NoteRowShape(line);
    if (coded) {
      AddCodedRow(tokens_, kept_.xref, in_header, rows_.coded_rows);
      const std::string_view subnet = tokens_[kept_.xref.subnet];
      if (std::count(subnet.begin(), subnet.end(), '"') != 2) coded_subnets_simple_ = false;
    }
    if (in_header || full_) return;

    PinTable& table = rows_.pins;
    if (!row) {
      // Copied as it is by the pre-pass.
      if (!IsPinLine(line, kept_, values_) || !Room()) return;
      table.records.push_back(RecordOfLine(table, line, values_, kept_));
      return;
    }
    if (join_every_row_ || stray_quotes != 0) {
      // Loading makes its joined line.
      if (!Room()) return;
      PinRecord record;
      record.shown = ShownCells::kAllInCells;
      rows_.lines_to_join.push_back({table.records.size(), std::string(line)});
      table.records.push_back(record);
      return;
    }
    const std::size_t count = std::min<std::size_t>(tokens_.size(), kept_.needed);
    for (std::size_t i = 0; i < count; ++i) values_[i] = TokenText(tokens_[i]);
    for (std::size_t i = count; i < static_cast<std::size_t>(kept_.needed); ++i) values_[i] = {};
    if (IsConnectorRow(values_, kept_.column_map)) return;
    if (!Room()) return;
    PinRecord record = RequiredOf(values_);
    CellsBesideRequired(kept_, values_, cells_);
    record.cells = AddTexts(table, cells_.data(), cells_.size());
    if (coded) {
      rows_.coded_rows.SetRecord(rows_.coded_rows.size() - 1,
                                 static_cast<std::int64_t>(table.records.size()));
    }
    table.records.push_back(record);
  }

  // How the row ends, and, until one is found, whether it holds a SUBNET value
  // as loading cuts it.
  void NoteRowShape(std::string_view line) {
    const std::string_view stripped = StripLineEnd(line);
    if (stripped.empty()) return;
    rows_.has_rows = true;
    rows_.rows_end_as_cells = rows_.rows_end_as_cells && stripped.ends_with("\"\t");
    if (rows_.has_subnet_values) return;
    SplitRowValues(stripped, kept_.needed, probe_);
    const int subnet = kept_.column_map[SUBNET];
    rows_.has_subnet_values = subnet >= 0 && !probe_[subnet].empty();
  }

  bool Room() {
    PinTable& table = rows_.pins;
    if (table.records.size() == kTableGrowth && reader_) {
      ReserveForTheRest(table, *reader_, rows_start_, end_);
    }
    if (make_room_()) return true;
    full_ = true;
    return false;
  }

  PinRecord RequiredOf(const RowValues& values) {
    PinRecord record;
    for (int column = 0; column < kRequiredColumnCount; ++column) {
      const int index = kept_.column_map[column];
      if (index >= 0) record.values[column] = AddShortTextOnce(column, values[index]);
    }
    return record;
  }

  // A short value (a sheet, a kind, a coordinate, a pin number) that a
  // recent row of the column had is kept once: the pool is the table's
  // largest part, and such values repeat all through a list. A cache, not a
  // map: a slot keeps the last value hashed to it. Kept in a TextMap, the
  // values cost every shape's run more time (bench/run hostile); the slot is
  // picked by one multiplication of the value's key, as TextHash's call
  // costs the read time (bench/run stages).
  TextRef AddShortTextOnce(int column, std::string_view value) {
    if (value.empty() || value.size() > kShortTextBytes) return AddText(rows_.pins, value);
    const std::uint64_t key = ShortTextKey(value);
    const std::uint64_t hash = key * 0x9E3779B97F4A7C15u;
    RecentText& recent =
        recent_[(static_cast<std::size_t>(column) << kRecentBits) | (hash >> (64 - kRecentBits))];
    if (recent.key != key || IsAbsent(recent.ref)) {
      recent.key = key;
      recent.ref = AddText(rows_.pins, value);
    }
    return recent.ref;
  }

  const KeptColumns& kept_;
  const bool join_every_row_;
  NotedRows& rows_;
  MakeRoom make_room_;
  const TextReader* reader_ = nullptr;
  std::int64_t rows_start_ = 0;
  std::int64_t end_ = 0;
  struct RecentText {
    std::uint64_t key = 0;  // ShortTextKey
    TextRef ref;
  };
  static constexpr int kRecentBits = 10;
  std::vector<RecentText> recent_ =  // per column, by hash
      std::vector<RecentText>(std::size_t{kRequiredColumnCount} << kRecentBits);
  bool full_ = false;
  bool coded_subnets_simple_ = true;
  Tokens tokens_;
  RowValues values_;
  RowValues probe_;
  std::vector<std::string_view> cells_;
};

// A file that keeps a copy of its first bytes as they are read, up to the
// first seek.
class HeadKeepingFile : public ReadableFile {
 public:
  HeadKeepingFile(std::unique_ptr<ReadableFile> file, std::string& head)
      : file_(std::move(file)), head_(head) {
    head_.clear();
  }
  std::int64_t Read(char* buffer, std::size_t size) override {
    const std::int64_t count = file_->Read(buffer, size);
    if (count > 0 && keeping_ && head_.size() < kHeadBytes) {
      head_.append(buffer, std::min(static_cast<std::size_t>(count), kHeadBytes - head_.size()));
    }
    return count;
  }
  bool Seek(std::int64_t offset) override {
    keeping_ = false;
    return file_->Seek(offset);
  }
  std::int64_t Size() override { return file_->Size(); }

 private:
  std::unique_ptr<ReadableFile> file_;
  std::string& head_;
  bool keeping_ = true;
};

// One read of the whole list; false on a read error. `simple` tells
// whether the coded rows' sub-nets and the separator leave every noted row's
// values in their places once joined.
bool ReadOnce(TextReader& reader, const KeptColumns& kept, bool join_every_row, NotedRows& rows,
              TableFault fault, bool& simple) {
  rows = NotedRows{};
  PinTable& table = rows.pins;
  if (ReserveTable(table.records, kTableGrowth, fault)) {
    table.capacity = kTableGrowth;
  } else {
    rows.table_failure = TableFailure{kCallocFailed, kTableGrowth};
  }
  auto make_room = [&] {
    if (rows.table_failure) return false;
    if (static_cast<std::int64_t>(table.records.size()) < table.capacity) return true;
    const std::int64_t grown = std::int64_t{table.capacity} + kTableGrowth;
    if (!ReserveTable(table.records, grown, fault)) {
      rows.table_failure = TableFailure{kReallocFailed, grown};
      return false;
    }
    table.capacity = static_cast<int>(grown);
    return true;
  };
  LineNoter noter(kept, join_every_row, rows, make_room);
  simple = true;

  // The header lines, whose coded rows count for the join.
  std::string line;
  for (int n = 0; n < kept.header_skip_count; ++n) {
    if (!reader.ReadLine(line)) return !reader.Failed();
    noter.NoteLine(line, /*in_header=*/true);
    rows.header_lines.push_back(
        line.substr(0, line.ends_with('\n') ? line.size() - 1 : line.size()));
  }

  const bool read = noter.NoteLines(reader, reader.FileSize());
  simple = noter.coded_subnets_simple();
  return read;
}

}  // namespace

bool IsPinLine(std::string_view line, const KeptColumns& kept, RowValues& values) {
  const std::string_view stripped = StripLineEnd(line);
  if (stripped.empty()) return false;
  SplitRowValues(stripped, kept.needed, values);
  return !IsConnectorRow(values, kept.column_map);
}

PinRecord RecordOfLine(PinTable& table, std::string_view line, const RowValues& values,
                       const KeptColumns& kept) {
  PinRecord record;
  for (int column = 0; column < kRequiredColumnCount; ++column) {
    const int index = kept.column_map[column];
    if (index >= 0) record.values[column] = AddText(table, values[index]);
  }
  // A value left open at the line's end ends there: no cell holds a line end.
  RowValues whole;
  SplitRowValues(StripLineEnd(line), kept.needed, whole);
  std::vector<std::string_view> cells;
  for (int column : kept.shown) cells.push_back(whole[column]);
  record.cells = AddTexts(table, cells.data(), cells.size());
  record.shown = ShownCells::kAllInCells;
  return record;
}

bool StartsWithByteOrderMark(std::string_view head) {
  return head.starts_with("\xEF\xBB\xBF") || head.starts_with("\xFF\xFE") ||
         head.starts_with("\xFE\xFF");
}

ReadOutcome ReadPinList(Disk& disk, const std::string& path, const KeptColumns& kept,
                        NotedRows& rows, TableFault fault) {
  // A joined SUBNET lands in the required value only where the pre-pass's
  // SUBNET is the loaded one; otherwise a shown one takes it from the line.
  const int subnet = static_cast<int>(kept.xref.subnet);
  assert(std::is_sorted(kept.shown.begin(), kept.shown.end()));
  bool join_every_row = subnet != kept.column_map[SUBNET] &&
                        std::binary_search(kept.shown.begin(), kept.shown.end(), subnet);
  for (;;) {
    std::unique_ptr<ReadableFile> file = disk.OpenForReading(path);
    if (!file) return ReadOutcome::kCannotOpen;
    std::string head;
    TextReader reader(std::make_unique<HeadKeepingFile>(std::move(file), head));
    bool simple = true;
    if (!ReadOnce(reader, kept, join_every_row, rows, fault, simple)) {
      rows = NotedRows{};
      return ReadOutcome::kReadError;
    }
    rows.head = std::move(head);
    // A quote hidden in a joined name or between rebuilt tokens would move
    // the values of a row given it: such lists are read again keeping every
    // row's line.
    if (join_every_row || (simple && rows.separator.find('"') == std::string::npos)) {
      return ReadOutcome::kRead;
    }
    join_every_row = true;
  }
}
