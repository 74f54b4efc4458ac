/*
 * Turns an ordered pin table into the text of a From-To list. The header lines and the title row
 * go out first; then the table is cut at net starts into stretches whose first row counters are
 * known beforehand, so that their rows can be made independently and still number on from one
 * stretch to the next. Within a stretch the wire rows gather in a buffer that is passed on in
 * batches. Header text goes through Write with a plain LF, while wire rows already hold their CR
 * LF and go through WriteAsIs.
 */
#include "output/writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>

#include "output/wire_rows.h"
#include "platform/stretch_writer.h"

NumberCell NumberCellOf(std::int64_t first_number, std::int64_t width, std::int64_t counter) {
  NumberCell number;
  const auto end = std::to_chars(number.digits.data(), number.digits.data() + number.digits.size(),
                                 first_number + counter)
                       .ptr;
  number.length = static_cast<std::size_t>(end - number.digits.data());
  const auto length = static_cast<std::int64_t>(number.length);
  // A number longer than the width gets no zeros; the test also keeps the difference from being
  // negative before the cast to an unsigned count. With width 4, 12 gets two zeros and 10000 none,
  // and -5 becomes 00-5, as its sign counts as a character.
  if (width > 0 && length <= width) number.zeros = static_cast<std::size_t>(width - length);
  return number;
}

std::optional<std::vector<std::string>> ListTitleCells(const SettingsProfile& profile,
                                                       const ColumnLayout& layout) {
  if (!HasTitleRow(HeaderSectionOf(profile))) return std::nullopt;
  std::vector<std::string> cells;
  if (layout.row_numbering) cells.emplace_back("No");
  const OutputSection& output = OutputSectionOf(profile);
  // Groups and columns are walked in the same order as in WireRowCells, so that a title stands
  // over its values; a change to one loop needs the same change in the other.
  for (int g = 0; g < kGroupCount; ++g) {
    const ColumnList& columns = GroupColumns(output, layout.output_group_kinds[g]);
    for (int i = 0; i < ColumnCount(columns); ++i) cells.push_back(ColumnTitle(columns, i));
  }
  return cells;
}

std::optional<std::string> ListTitleRow(const SettingsProfile& profile,
                                        const ColumnLayout& layout) {
  const std::optional<std::vector<std::string>> cells = ListTitleCells(profile, layout);
  if (!cells) return std::nullopt;
  std::string title;
  for (const std::string& cell : *cells) {
    title += '"';
    title += cell;
    // The last cell gets a tab too, as the last cell of a wire row does.
    title += "\"\t";
  }
  return title;
}

void WriteListHeader(const SettingsProfile& profile, const ColumnLayout& layout, TextWriter& out) {
  const HeaderSection& header = HeaderSectionOf(profile);
  for (int i = 0; i < HeaderLineCount(header); ++i) {
    out.Write(HeaderLine(header, i));
    out.Write("\n");
  }
  if (const std::optional<std::string> title = ListTitleRow(profile, layout)) {
    out.Write(*title);
    out.Write("\n");
  }
}

std::vector<OutputCell> WireRowCells(const SettingsProfile& profile, const ColumnLayout& layout) {
  const OutputSection& output = OutputSectionOf(profile);
  std::vector<OutputCell> cells;
  for (int g = 0; g < kGroupCount; ++g) {
    bool to_pin = GroupKind(output, g) == kToPinKind;
    const ColumnList& columns = GroupColumns(output, layout.output_group_kinds[g]);
    for (int i = 0; i < ColumnCount(columns); ++i) {
      // An unknown column name still gets a cell, which WriteWireRow leaves empty between its
      // quotes, so that the cells after it keep their places under the titles.
      cells.push_back({InputColumnIndex(layout, ColumnName(columns, i)), to_pin});
    }
  }
  return cells;
}

void WriteWireRow(const ColumnLayout& layout, std::string& out,
                  const std::vector<OutputCell>& cells, const RowValues& from_values,
                  const RowValues& to_values, std::int64_t counter) {
  auto value_of = [&](const OutputCell& cell) {
    const RowValues& values = cell.to_pin ? to_values : from_values;
    return cell.input_index >= 0 ? values[cell.input_index] : std::string_view();
  };
  NumberCell number;
  if (layout.row_numbering) {
    number = NumberCellOf(layout.first_row_number, layout.row_number_width, counter);
  }
  // Rows are many and short: the row's room is made once, then filled.
  constexpr std::size_t kQuotesAndTab = 3;
  constexpr std::string_view kLineEnd = "\r\n";
  // The length must match to the byte what is filled in below. For the number 0001 and the values
  // W1 and B it is 2 + 7 + 5 + 4 = 18.
  std::size_t length = kLineEnd.size();
  if (layout.row_numbering) length += number.zeros + number.length + kQuotesAndTab;
  for (const OutputCell& cell : cells) length += value_of(cell).size() + kQuotesAndTab;
  const std::size_t start = out.size();
  out.resize(start + length);
  char* at = out.data() + start;
  auto put_cell = [&at](std::string_view value, std::size_t zeros = 0) {
    *at++ = '"';
    at = std::fill_n(at, zeros, '0');
    // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!value.empty()) std::memcpy(at, value.data(), value.size());
    at += value.size();
    *at++ = '"';
    *at++ = '\t';
  };
  if (layout.row_numbering) {
    put_cell(std::string_view(number.digits.data(), number.length), number.zeros);
  }
  for (const OutputCell& cell : cells) put_cell(value_of(cell));
  std::memcpy(at, kLineEnd.data(), kLineEnd.size());
  // A value's own LF, which only a damaged line can hold, takes its CR too.
  const std::string_view cells_text(out.data() + start, length - kLineEnd.size());
  if (cells_text.find('\n') == std::string_view::npos) [[likely]] {
    return;
  }
  // Built apart from `out`, because cells_text looks into `out` and a change there would spoil it.
  // The row's own line end is not in that view, so it gets no second CR.
  std::string row;
  for (char byte : cells_text) {
    if (byte == '\n') row += '\r';
    row += byte;
  }
  row += kLineEnd;
  out.replace(start, length, row);
}

namespace {

// Rows are written a batch at a time: one call per row would cost more than
// the row.
constexpr std::size_t kRowBatchBytes = 64 * 1024;

// A stretch of whole nets, and the counter of its first wire row.
struct NetStretch {
  // Places in the table; `end` is one past the last.
  std::size_t begin;
  std::size_t end;
  std::int64_t first_counter;
};

// Stretches of whole nets of about `stretch_places` places each; `wires`
// gets the count of all the rows.
std::vector<NetStretch> CutIntoNetStretches(const OrderedTable& table, std::size_t stretch_places,
                                            std::int64_t& wires) {
  std::vector<NetStretch> stretches;
  wires = 0;
  const std::size_t count = PlaceCount(table);
  for (std::size_t k = 0; k < count; ++k) {
    // A stretch starts only where a net does, so a long net stays whole and makes its stretch
    // longer. Nets of 1, 3 and 2 different pins with stretch_places 4 give the stretches 0 to 4
    // and 4 to 6, with first counters 0 and 2.
    if (!ContinuesNet(table, k)) {
      if (stretches.empty() || k - stretches.back().begin >= stretch_places) {
        if (!stretches.empty()) stretches.back().end = k;
        // The end is the table's for now and is moved back when a later stretch starts. `wires`
        // counts the rows of the places before k, which is this stretch's first counter.
        stretches.push_back({k, count, wires});
      }
      continue;
    }
    // A net's first place makes no row, nor does a pin repeated from the place before. This has to
    // agree with the rows ForEachWireRow gives, or the numbers would jump or repeat where two
    // stretches meet.
    if (!RepeatsPin(table, k)) ++wires;
  }
  return stretches;
}

// Writes the wire rows of one stretch of nets.
void WriteNetStretch(const ColumnLayout& layout, const KeptColumns& kept, const OrderedTable& table,
                     const std::vector<OutputCell>& cells, const NetStretch& stretch,
                     TextWriter& into) {
  std::string rows;
  ForEachWireRow(table, kept, stretch.begin, stretch.end, stretch.first_counter,
                 [&](const RowValues& from, const RowValues& to, std::int64_t counter) {
                   WriteWireRow(layout, rows, cells, from, to, counter);
                   // Tested after a whole row is added, so a batch can pass the limit by part of
                   // its last row.
                   if (rows.size() >= kRowBatchBytes) {
                     into.WriteAsIs(rows);
                     rows.clear();
                   }
                 });
  into.WriteAsIs(rows);
}

}  // namespace

std::int64_t WriteFromToList(TextWriter& out, const SettingsProfile& profile,
                             const OrderedTable& table, const ColumnLayout& layout,
                             const KeptColumns& kept, std::size_t stretch_places) {
  WriteListHeader(profile, layout, out);
  const std::vector<OutputCell> cells = WireRowCells(profile, layout);
  std::int64_t wires = 0;
  const std::vector<NetStretch> stretches =
      CutIntoNetStretches(table, std::max<std::size_t>(1, stretch_places), wires);
  // A stretch's rows take about as many bytes as its pins' lines.
  constexpr std::size_t kBytesPerPlace = 128;
  // Stretches may be made on two threads at once, so the function only reads the table, the layout
  // and the cells, and writes to the `into` it is given.
  WriteStretchesInOrder(out, stretches.size(), stretch_places * kBytesPerPlace,
                        [&](std::size_t k, int, TextWriter& into) {
                          WriteNetStretch(layout, kept, table, cells, stretches[k], into);
                          return true;
                        });
  // Counted from the table before a row was made, so it says nothing about whether the writing
  // succeeded; that shows when the caller finishes the writer.
  return wires;
}
