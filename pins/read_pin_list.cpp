#include "pins/read_pin_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/background.h"
#include "platform/large_pages.h"
#include "platform/text_reader.h"
#include "report/message.h"
#include "xref/tokenize.h"

namespace {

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

// Notes the lines of one reader into `rows`. `make_room` is asked before each
// record is stored; once it says no, no record is stored any more, but coded
// rows still are, as the join needs them all.
template <typename MakeRoom>
class LineNoter {
 public:
  LineNoter(const KeptColumns& kept, bool keep_every_row, NotedRows& rows, MakeRoom make_room)
      : kept_(kept), keep_every_row_(keep_every_row), rows_(rows), make_room_(make_room) {}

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
    CodedRow* coded = nullptr;
    if (row && IsCodedRow(tokens_, kept_.xref)) {
      rows_.coded_rows.push_back(CodedRowOf(tokens_, kept_.xref, in_header));
      coded = &rows_.coded_rows.back();
      if (std::count(coded->subnet.begin(), coded->subnet.end(), '"') != 2) {
        coded_subnets_simple_ = false;
      }
    }
    if (in_header || full_) return;

    PinTable& table = rows_.pins;
    if (!row) {
      // Copied as it is by the pre-pass.
      if (!IsPinLine(line, kept_, values_) || !Room()) return;
      table.records.push_back(RecordOfLine(table, line, values_, kept_));
      return;
    }
    if (keep_every_row_ || stray_quotes != 0) {
      // Loading makes its joined line.
      if (!Room()) return;
      PinRecord record;
      record.shown = ShownCells::kAllInCells;
      rows_.kept_lines.push_back({table.records.size(), std::string(line)});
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
    if (coded) coded->record = static_cast<std::int64_t>(table.records.size());
    table.records.push_back(record);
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
  // largest part, and such values repeat all through a list.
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
  const bool keep_every_row_;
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
  std::vector<std::string_view> cells_;
};

constexpr std::size_t kCopyStretchBytes = std::size_t{4} << 20;
constexpr std::size_t kCopyStretchRecords = kCopyStretchBytes / sizeof(PinRecord);

// Appends the records of `part` with their texts, as if noted one by one,
// and its coded rows and kept lines after the table's own.
template <typename MakeRoom>
bool AppendPart(NotedRows& rows, NotedRows& part, MakeRoom make_room) {
  PinTable& table = rows.pins;
  const std::size_t first = table.records.size();
  // The part's texts keep their places after the table's own; its spare byte
  // at offset 0 is left behind.
  std::size_t base = 0;
  if (!part.pins.pool.empty()) {
    if (table.pool.empty()) table.pool += '\0';
    base = table.pool.size() - 1;
    if (base + part.pins.pool.size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::bad_alloc();
    }
    // Grown here rather than by the append, so that the pool keeps large pages.
    ReserveLarge(table.pool, table.pool.size() + part.pins.pool.size());
  }
  // The texts are copied on a second thread while the records are copied
  // here: the pool's room is made, so the copy cannot fail.
  Background<bool> texts_copied([&] {
    // Copied a stretch at a time, each one's pages let go once copied, so
    // that the part and its copy do not take room at once.
    std::string& from = part.pins.pool;
    for (std::size_t at = 1; at < from.size(); at += kCopyStretchBytes) {
      const std::size_t count = std::min(kCopyStretchBytes, from.size() - at);
      table.pool.append(from, at, count);
      ReleasePages(from.data() + at, count);
    }
    from = std::string();
    return true;
  });
  bool room = true;
  const std::vector<PinRecord>& records = part.pins.records;
  for (std::size_t k = 0; k < records.size(); ++k) {
    if (!make_room()) {
      room = false;
      break;
    }
    PinRecord record = records[k];
    for (TextRef& ref : record.values) {
      if (ref.at != 0) ref.at += static_cast<std::uint32_t>(base);
    }
    if (record.cells.at != 0) record.cells.at += static_cast<std::uint32_t>(base);
    table.records.push_back(record);
    if ((k + 1) % kCopyStretchRecords == 0) {
      ReleasePages(&records[k + 1 - kCopyStretchRecords], kCopyStretchRecords * sizeof(PinRecord));
    }
  }
  texts_copied.Wait();
  const std::size_t added = table.records.size() - first;
  if (rows.separator.empty()) rows.separator = std::move(part.separator);
  for (CodedRow& row : part.coded_rows) {
    if (row.record >= 0) {
      row.record = static_cast<std::size_t>(row.record) < added
                       ? row.record + static_cast<std::int64_t>(first)
                       : -1;
    }
    rows.coded_rows.push_back(std::move(row));
  }
  for (KeptLine& kept : part.kept_lines) {
    if (kept.record >= added) break;
    rows.kept_lines.push_back({kept.record + first, std::move(kept.line)});
  }
  return room;
}

// One read of the whole list; false on a read error. `simple` tells
// whether the coded rows' sub-nets and the separator leave every noted row's
// values in their places once joined.
bool ReadOnce(Disk& disk, const std::string& path, TextReader& reader, const KeptColumns& kept,
              bool keep_every_row, std::int64_t stretch_bytes, NotedRows& rows, TableFault fault,
              bool& simple) {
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
  LineNoter noter(kept, keep_every_row, rows, make_room);
  simple = true;

  // The header lines, whose coded rows count for the join.
  std::string line;
  for (int n = 0; n < kept.header_skip_count; ++n) {
    if (!reader.ReadLine(line)) return !reader.Failed();
    noter.NoteLine(line, /*in_header=*/true);
    if (n + 1 == kept.header_skip_count) {
      rows.last_header_line = line.substr(0, line.ends_with('\n') ? line.size() - 1 : line.size());
    }
  }

  // A large list is read in two halves, the second on another thread into
  // notes of its own, which then follow the first half's.
  const std::int64_t end = reader.FileSize();
  const std::int64_t rest = end - reader.Tell();
  std::vector<std::int64_t> cuts = {reader.Tell()};
  if (rest >= 2 * stretch_bytes) cuts = CutIntoStretches(reader, rest / 2);
  if (cuts.size() > 2) cuts.resize(2);
  std::unique_ptr<TextReader> second;
  if (cuts.size() == 2) second = OpenTextReader(disk, path);
  if (!second) {
    const bool read = noter.NoteLines(reader, end);
    simple = noter.coded_subnets_simple();
    return read;
  }
  NotedRows part;
  auto no_limit = [] { return true; };
  LineNoter second_noter(kept, keep_every_row, part, no_limit);
  Background<bool> second_half([&] {
    ReadStretch(*second, cuts, 1);
    return second_noter.NoteLines(*second, end);
  });
  ReadStretch(reader, cuts, 0);
  if (!noter.NoteLines(reader, end)) {
    // Reading stopped in the first half, as it would reading in one go:
    // whatever befell the second half never happened.
    try {
      second_half.Wait();
    } catch (const std::bad_alloc&) {
    }
    return false;
  }
  const bool second_read = second_half.Wait();
  simple = noter.coded_subnets_simple();
  // A Ctrl-Z that ended the file in the first half: the second never counted.
  if (!reader.ReachedStop()) return true;
  if (!second_read) return false;
  simple = simple && second_noter.coded_subnets_simple();
  AppendPart(rows, part, make_room);
  return true;
}

}  // namespace

KeptColumns KeptColumnsOf(const ColumnLayout& layout, std::vector<int> shown,
                          const CrossReferenceColumns& xref) {
  KeptColumns kept;
  kept.header_skip_count = layout.header_skip_count;
  kept.column_map = layout.column_map;
  kept.xref = xref;
  std::erase_if(shown, [](int column) { return column < 0 || column >= kMaxPieces / 2; });
  std::sort(shown.begin(), shown.end());
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  kept.shown = std::move(shown);
  for (int column : kept.shown) {
    auto it = std::find(kept.column_map.begin(), kept.column_map.end(), column);
    int required =
        it == kept.column_map.end() ? -1 : static_cast<int>(it - kept.column_map.begin());
    if (required == SUBNET) required = -1;
    kept.shown_required.push_back(required);
    if (required < 0) {
      if (column == static_cast<int>(xref.subnet)) {
        kept.subnet_cell = static_cast<int>(kept.in_cells.size());
      }
      kept.in_cells.push_back(column);
    }
    kept.needed = std::max(kept.needed, column + 1);
  }
  for (int index : kept.column_map) kept.needed = std::max(kept.needed, index + 1);
  return kept;
}

void ShownValuesOf(const PinTable& table, const PinRecord& record, const KeptColumns& kept,
                   RowValues& values) {
  const char* at = record.cells.at != 0 ? table.pool.data() + record.cells.at : nullptr;
  const bool beside = record.shown == ShownCells::kBesideRequired;
  for (std::size_t j = 0; j < kept.shown.size(); ++j) {
    std::string_view& value = values[kept.shown[j]];
    if (beside && kept.shown_required[j] >= 0) {
      value = Value(table, record, static_cast<RequiredColumn>(kept.shown_required[j]));
      continue;
    }
    value = SizedTextAt(at);
    at = value.data() + value.size();
  }
}

void CellsBesideRequired(const KeptColumns& kept, const RowValues& values,
                         std::vector<std::string_view>& cells) {
  cells.clear();
  for (int column : kept.in_cells) cells.push_back(values[column]);
}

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
  RowValues whole;
  SplitRowValues(line, kept.needed, whole);
  std::vector<std::string_view> cells;
  for (int column : kept.shown) cells.push_back(whole[column]);
  record.cells = AddTexts(table, cells.data(), cells.size());
  record.shown = ShownCells::kAllInCells;
  return record;
}

ReadOutcome ReadPinList(Disk& disk, const std::string& path, const KeptColumns& kept,
                        std::int64_t stretch_bytes, NotedRows& rows, TableFault fault) {
  // A joined SUBNET lands in the required value only where the pre-pass's
  // SUBNET is the loaded one; otherwise a shown one takes it from the line.
  const int subnet = static_cast<int>(kept.xref.subnet);
  bool keep_every_row = subnet != kept.column_map[SUBNET] &&
                        std::binary_search(kept.shown.begin(), kept.shown.end(), subnet);
  for (;;) {
    std::unique_ptr<TextReader> reader = OpenTextReader(disk, path);
    if (!reader) return ReadOutcome::kCannotOpen;
    bool simple = true;
    if (!ReadOnce(disk, path, *reader, kept, keep_every_row, stretch_bytes, rows, fault, simple)) {
      rows = NotedRows{};
      return ReadOutcome::kReadError;
    }
    // A quote hidden in a joined name or between rebuilt tokens would move
    // the values of a row given it: such lists are read again keeping every
    // row's line.
    if (keep_every_row || (simple && rows.separator.find('"') == std::string::npos)) {
      return ReadOutcome::kRead;
    }
    keep_every_row = true;
  }
}
