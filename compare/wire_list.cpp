/*
 * Works out from a profile how its From-To list is laid out, and reads such a list into one key
 * per wire that can be compared byte for byte. ListShapeOf sorts the cells of a row into ends,
 * attributes and ignored ones. ReadWireList checks the file's first lines against that shape, then
 * cuts row after row with CutRow and lets AddWire append the key to one shared string. Wires hold
 * offsets into that string and into the file, not text. ReadRows later seeks to those file
 * offsets, and RowAt finds a row among the ones it read.
 */
#include "compare/wire_list.h"

#include <algorithm>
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
#include "settings/ascii.h"

ListShape ListShapeOf(const SettingsProfile& profile) {
  const ColumnLayout layout = MapColumns(profile);
  const std::vector<OutputCell> cells = WireRowCells(profile, layout);
  ListShape shape;
  const HeaderSection& header = HeaderSectionOf(profile);
  for (int i = 0; i < HeaderLineCount(header); ++i)
    shape.header_lines.push_back(HeaderLine(header, i));
  shape.title_row = ListTitleRow(profile, layout);
  shape.numbered = layout.row_numbering;
  // The number cell is not among `cells`, so cells[i] is cell first + i of the row. The shape
  // stores row cells, while `ignored` and is_end go by the index without the shift.
  const std::size_t first = layout.row_numbering ? 1 : 0;
  shape.cell_count = first + cells.size();
  shape.input_column_count = layout.input_column_names.size();

  // The cells' columns, in the order of WireRowCells.
  std::vector<std::string> names;
  if (layout.row_numbering) {
    names.emplace_back("No");
    shape.titles.emplace_back("No");
  }
  const OutputSection& output = OutputSectionOf(profile);
  for (int g = 0; g < kGroupCount; ++g) {
    const ColumnList& columns = GroupColumns(output, layout.output_group_kinds[g]);
    for (int i = 0; i < ColumnCount(columns); ++i) {
      names.push_back(ColumnName(columns, i));
      shape.titles.push_back(shape.title_row ? ColumnTitle(columns, i) : ColumnName(columns, i));
    }
  }
  // The names come from the profile's groups and the cells from WireRowCells. The code below pairs
  // names[first + i] with cells[i], so both must run in the same order and come to the same count.
  assert(names.size() == shape.cell_count);

  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> from_cell(layout.input_column_names.size(), kNone);
  std::vector<std::size_t> to_cell(layout.input_column_names.size(), kNone);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].input_index < 0) continue;
    std::size_t& at = (cells[i].to_pin ? to_cell : from_cell)[cells[i].input_index];
    // The first cell wins when a column is shown more than once for the same pin.
    if (at == kNone) at = first + i;
  }
  std::vector<bool> end_column(layout.input_column_names.size(), false);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int column = cells[i].input_index;
    // Only from-pin cells are walked, so the ends follow the order of the from-pin's columns, and
    // end_column lets a repeated column in once. With the cells B(to) A(to) A B, column A gives
    // from 2 and to 1, then B gives from 3 and to 0.
    if (column < 0 || cells[i].to_pin || end_column[column] || to_cell[column] == kNone) continue;
    end_column[column] = true;
    shape.from_end.push_back(from_cell[column]);
    shape.to_end.push_back(to_cell[column]);
  }
  const auto is_end = [&](std::size_t i) {
    return cells[i].input_index >= 0 && end_column[cells[i].input_index];
  };

  std::vector<bool> ignored(cells.size(), false);
  for (const IgnoredColumn& ignore : CompareSectionOf(profile).ignored) {
    bool named = false, an_end = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // The match is on the column's name, not its title, and takes in each cell of that column,
      // for either pin. The number cell is not looked at.
      if (!EqualsIgnoringAsciiCase(names[first + i], ignore.name)) continue;
      named = true;
      an_end = an_end || is_end(i);
      ignored[i] = true;
    }
    // The ends are what a wire is known by: they cannot be ignored.
    if ((!named || an_end) && !shape.bad_ignore) shape.bad_ignore = ignore;
  }

  shape.turned.resize(shape.cell_count);
  for (std::size_t i = 0; i < shape.cell_count; ++i) shape.turned[i] = i;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (is_end(i)) {
      const int column = cells[i].input_index;
      // A repeated end cell also points to the first cell of the other pin, so two cells may turn
      // to the same one. The remaining cells keep their own index from the loop above.
      shape.turned[first + i] = cells[i].to_pin ? from_cell[column] : to_cell[column];
    }
    // This comes before the ignored cells are skipped, so the wire number is found even when its
    // column is ignored.
    if (!shape.wire_number && cells[i].input_index >= 0 &&
        EqualsIgnoringAsciiCase(names[first + i], "SENBAN")) {
      shape.wire_number = first + i;
    }
    if (ignored[i]) continue;
    shape.compared.push_back(first + i);
    // A column of the ends shown once more tells only the ends again, and
    // from whichever pin the list named first.
    if (!is_end(i)) shape.attributes.push_back(first + i);
  }
  return shape;
}

// Walks from quote to quote: in "A" and a tab, the opening quote is at 0, the closing one at 2,
// the tab at 3, and the next cell would begin at 4. The last cell needs its tab too, and a cell
// beyond cell_count is refused before it is stored. The cells are views into `row` and last no
// longer than its bytes.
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

namespace {

// A pin list's rows and title row: values in quotes, a tab between each two,
// as many as the profile's input columns.
bool LooksLikePinListRow(std::string_view line, std::size_t input_column_count) {
  // A From-To row ends in a tab, a pin list's row in a quote, so the last byte alone tells a
  // well-formed row of one from the other.
  if (line.empty() || line.front() != '"' || line.back() != '"') return false;
  std::size_t quotes = 0;
  for (char byte : line) quotes += byte == '"';
  return quotes == 2 * input_column_count;
}

// Whether the ends `a` hold are before those `b` hold, value by value.
bool EndBefore(const std::vector<std::string_view>& cells, const std::vector<std::size_t>& a,
               const std::vector<std::size_t>& b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    // The order is by bytes, not by number: "10" comes before "2". Any fixed order would do, as
    // long as both lists use the same.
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
  // Equal ends are not swapped, and the key would be the same either way. For the ends MC1, 2 and
  // CB1, 1 the to-end goes first: CB1"1" makes lesser_end_length 6, and MC1"2" brings ends_length
  // to 12.
  const bool swap = EndBefore(cells, shape.to_end, shape.from_end);
  for (std::size_t cell : swap ? shape.to_end : shape.from_end) put(cell);
  wire.lesser_end_length = static_cast<std::uint32_t>(list.keys.size() - wire.key_at);
  for (std::size_t cell : swap ? shape.from_end : shape.to_end) put(cell);
  wire.ends_length = static_cast<std::uint32_t>(list.keys.size() - wire.key_at);
  for (std::size_t cell : shape.attributes) put(cell);
  wire.key_length = static_cast<std::uint32_t>(list.keys.size() - wire.key_at);
  // The key is built in place and cut off again when taken, so `taken` sees a view that holds only
  // during the call.
  if (taken && taken(KeyOf(list, wire))) {
    list.keys.resize(wire.key_at);
    return;
  }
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
    // The offset must be noted before the line is read, for afterwards the reader stands at the
    // next one.
    line_at = reader->Tell();
    if (!reader->ReadLine(line, spill)) return false;
    ++line_number;
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return true;
  };
  const auto fault = [&](std::string_view pattern, std::string_view detail = {}) {
    // A line cut short by a failed read could look like a wrong one, so the failure takes
    // precedence over the pattern asked for.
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
    // The place goes up for taken wires too, so it stays the wire's position in the file. The
    // cells are views of the current line, and AddWire copies them before the next read.
    AddWire(shape, line_at, places++, cells, taken, list);
    // The estimate is made once, from the first 4096 rows. With `taken` given, the number of wires
    // kept has no fixed relation to the number of lines.
    if (places == kRowsToJudgeBy && size > 0 && !taken) {
      TryReserve(list.wires,
                 ExpectedLineCount(*reader, kRowsToJudgeBy, start, size) + kRowsToJudgeBy);
    }
  }
  // The loop also ends when a read fails. Without this check the wires read so far would pass for
  // the whole list.
  if (reader->Failed()) return fault(kListUnreadable);
  // The lambdas above use `reader` by reference, so none of them may be called after this move.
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
  // The closing entry gives the last row an end: rows of 40 and 35 bytes make starts 0, 40, 75.
  // When a read fails, `offsets` stays empty and the rows must not be looked up.
  rows.starts.push_back(rows.text.size());
  rows.offsets = std::move(offsets);
  return true;
}

std::string_view RowAt(const ListRows& rows, std::int64_t offset) {
  // A binary search, which relies on the ascending offsets. The offset must be one that ReadRows
  // was given, and the view returned points into rows.text.
  const auto at = std::lower_bound(rows.offsets.begin(), rows.offsets.end(), offset);
  assert(at != rows.offsets.end() && *at == offset);
  const auto k = static_cast<std::size_t>(at - rows.offsets.begin());
  return std::string_view(rows.text).substr(rows.starts[k], rows.starts[k + 1] - rows.starts[k]);
}
