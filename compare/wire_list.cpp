#include "compare/wire_list.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <memory>

#include "compare/compare_messages.h"
#include "output/writer.h"
#include "pins/column_map.h"
#include "platform/encoding.h"
#include "platform/memory.h"
#include "platform/text_reader.h"
#include "report/message.h"

ListShape ListShapeOf(const SettingsProfile& profile) {
  const ColumnLayout layout = MapColumns(profile);
  const std::vector<OutputCell> cells = WireRowCells(profile, layout);
  ListShape shape;
  const HeaderSection& header = HeaderSectionOf(profile);
  for (int i = 0; i < HeaderLineCount(header); ++i)
    shape.header_lines.push_back(HeaderLine(header, i));
  shape.title_row = ListTitleRow(profile, layout);
  const std::size_t first = layout.row_numbering ? 1 : 0;
  shape.cell_count = first + cells.size();
  shape.input_column_count = layout.input_column_names.size();

  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> from_cell(layout.input_column_names.size(), kNone);
  std::vector<std::size_t> to_cell(layout.input_column_names.size(), kNone);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].input_index < 0) continue;
    std::size_t& at = (cells[i].to_pin ? to_cell : from_cell)[cells[i].input_index];
    if (at == kNone) at = first + i;
  }
  std::vector<bool> end_column(layout.input_column_names.size(), false);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int column = cells[i].input_index;
    if (column < 0 || cells[i].to_pin || end_column[column] || to_cell[column] == kNone) continue;
    end_column[column] = true;
    shape.from_end.push_back(from_cell[column]);
    shape.to_end.push_back(to_cell[column]);
  }
  // A column of the ends shown once more tells only the ends again, and from
  // whichever pin the list named first.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].input_index < 0 || !end_column[cells[i].input_index]) {
      shape.attributes.push_back(first + i);
    }
  }
  return shape;
}

std::uint64_t HashBytes(std::string_view bytes) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
  std::uint64_t hash = bytes.size() * kMultiplier;
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 8; at += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    hash = std::rotl((hash ^ word) * kMultiplier, 29);
  }
  if (left > 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, left);
    hash = std::rotl((hash ^ word) * kMultiplier, 29);
  }
  // The low bits pick a table's slot: every byte must reach them.
  hash ^= hash >> 32;
  hash *= 0xD6E8FEB86659FD93;
  hash ^= hash >> 32;
  return hash;
}

namespace {

// Cuts a row into its cells, each '"' value '"' and a tab, as the list's
// writer wrote it; false when the row is not so, or has another count.
bool CutRow(std::string_view row, std::size_t cell_count, std::vector<std::string_view>& cells) {
  cells.clear();
  // A wire keeps its key's lengths in 32 bits.
  if (row.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  std::size_t at = 0;
  while (at < row.size()) {
    if (row[at] != '"' || cells.size() == cell_count) return false;
    const void* quote = std::memchr(row.data() + at + 1, '"', row.size() - at - 1);
    if (!quote) return false;
    const auto close = static_cast<std::size_t>(static_cast<const char*>(quote) - row.data());
    if (close + 1 >= row.size() || row[close + 1] != '\t') return false;
    cells.push_back(row.substr(at + 1, close - at - 1));
    at = close + 2;
  }
  return cells.size() == cell_count;
}

// A pin list's rows and title row: values in quotes, a tab between each two,
// as many as the profile's input columns.
bool LooksLikePinListRow(std::string_view line, std::size_t input_column_count) {
  if (line.empty() || line.front() != '"' || line.back() != '"') return false;
  std::size_t quotes = 0;
  for (char byte : line) quotes += byte == '"';
  return quotes == 2 * input_column_count;
}

// Whether the ends `a` hold are before those `b` hold, value by value.
bool EndBefore(const std::vector<std::string_view>& cells, const std::vector<std::size_t>& a,
               const std::vector<std::size_t>& b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    const int order = cells[a[k]].compare(cells[b[k]]);
    if (order != 0) return order < 0;
  }
  return false;
}

// Adds the wire of a row, unless `taken` takes it.
void AddWire(const ListShape& shape, std::int64_t row_at, std::size_t place,
             const std::vector<std::string_view>& cells, const WireTaken& taken, WireList& list) {
  ListedWire wire;
  wire.row_at = row_at;
  wire.place = place;
  wire.key_at = list.keys.size();
  const auto put = [&](std::size_t cell) {
    list.keys.append(cells[cell]);
    list.keys += '"';
  };
  const bool swap = EndBefore(cells, shape.to_end, shape.from_end);
  for (std::size_t cell : swap ? shape.to_end : shape.from_end) put(cell);
  for (std::size_t cell : swap ? shape.from_end : shape.to_end) put(cell);
  wire.ends_length = static_cast<std::uint32_t>(list.keys.size() - wire.key_at);
  for (std::size_t cell : shape.attributes) put(cell);
  wire.key_length = static_cast<std::uint32_t>(list.keys.size() - wire.key_at);
  wire.key_hash = HashBytes(KeyOf(list, wire));
  if (taken && taken(KeyOf(list, wire), wire.key_hash)) {
    list.keys.resize(wire.key_at);
    return;
  }
  wire.ends_hash = HashBytes(EndsOf(list, wire));
  list.wires.push_back(wire);
}

std::string Number(std::size_t value) { return std::to_string(value); }

}  // namespace

ListRead ReadWireList(Disk& disk, const std::string& path, const ListShape& shape,
                      const WireTaken& taken) {
  const std::string shown = SystemTextToMessage(path);
  std::unique_ptr<TextReader> reader = OpenTextReader(disk, path);
  if (!reader) {
    return {std::nullopt,
            FillMessage(disk.Exists(path) ? kListUnreadable : kInputPathNotFound, {shown})};
  }
  std::size_t line_number = 0;
  std::int64_t line_at = 0;
  std::string_view line;
  std::string spill;
  const auto next = [&] {
    line_at = reader->Tell();
    if (!reader->ReadLine(line, spill)) return false;
    ++line_number;
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return true;
  };
  const auto fault = [&](std::string_view pattern, std::string_view detail = {}) {
    if (reader->Failed()) pattern = kListUnreadable;
    return ListRead{std::nullopt, FillMessage(pattern, {shown, Number(line_number), detail})};
  };
  const auto ends_early = [&] {
    if (reader->Failed()) return fault(kListUnreadable);
    return ListRead{std::nullopt, FillMessage(kListEndsEarly, {shown, Number(line_number + 1)})};
  };

  for (std::size_t i = 0; i < shape.header_lines.size(); ++i) {
    if (!next()) return ends_early();
    if (line != shape.header_lines[i]) return fault(kListHeaderLineDiffers, shape.header_lines[i]);
  }
  if (shape.title_row) {
    if (!next()) return ends_early();
    if (line != *shape.title_row) {
      return fault(LooksLikePinListRow(line, shape.input_column_count) ? kListIsPinList
                                                                       : kListTitleRowDiffers);
    }
  }

  WireList list;
  const std::int64_t start = reader->Tell();
  const std::int64_t size = reader->FileSize();
  // The keys are no longer than the rows; untouched room costs nothing.
  if (size > start) TryReserve(list.keys, static_cast<std::size_t>(size - start));
  constexpr std::size_t kRowsToJudgeBy = 4096;
  std::vector<std::string_view> cells;
  cells.reserve(shape.cell_count);
  bool first_row = true;
  std::size_t places = 0;
  while (next()) {
    if (line.empty()) continue;
    if (!CutRow(line, shape.cell_count, cells)) {
      // Without a title row, a pin list shows itself in its first row.
      if (first_row && LooksLikePinListRow(line, shape.input_column_count)) {
        return fault(kListIsPinList);
      }
      return {std::nullopt,
              FillMessage(kListRowCells, {shown, Number(line_number), Number(shape.cell_count)})};
    }
    first_row = false;
    AddWire(shape, line_at, places++, cells, taken, list);
    if (places == kRowsToJudgeBy && size > 0 && !taken) {
      TryReserve(list.wires,
                 ExpectedLineCount(*reader, kRowsToJudgeBy, start, size) + kRowsToJudgeBy);
    }
  }
  if (reader->Failed()) return fault(kListUnreadable);
  list.file = std::move(reader);
  return {std::move(list), ""};
}

bool ReadRows(TextReader& file, std::vector<std::int64_t> offsets, ListRows& rows) {
  assert(std::is_sorted(offsets.begin(), offsets.end()));
  rows = ListRows{};
  std::string line;
  for (std::int64_t offset : offsets) {
    if (!file.Seek(offset) || !file.ReadLine(line)) return false;
    if (line.back() == '\n') line.pop_back();
    rows.starts.push_back(rows.text.size());
    rows.text += line;
  }
  rows.starts.push_back(rows.text.size());
  rows.offsets = std::move(offsets);
  return true;
}

std::string_view RowAt(const ListRows& rows, std::int64_t offset) {
  const auto at = std::lower_bound(rows.offsets.begin(), rows.offsets.end(), offset);
  assert(at != rows.offsets.end() && *at == offset);
  const auto k = static_cast<std::size_t>(at - rows.offsets.begin());
  return std::string_view(rows.text).substr(rows.starts[k], rows.starts[k + 1] - rows.starts[k]);
}
