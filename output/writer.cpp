#include "output/writer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "platform/large_pages.h"
#include "platform/stretch_writer.h"
#include "platform/text_reader.h"

namespace {

void WriteCell(TextWriter& out, std::string_view value) {
  out.Write("\"");
  out.Write(value);
  out.Write("\"\t");
}

}  // namespace

int InputColumnIndex(const Run& run, std::string_view name) {
  for (int k = 0; k < run.input_column_count; ++k) {
    if (run.input_column_names[k] == name) return k;
  }
  return -1;
}

std::string NumberText(std::int64_t first_number, std::int64_t width, std::int64_t counter) {
  std::string text = std::to_string(first_number + counter);
  std::int64_t length = static_cast<std::int64_t>(text.size());
  if (width > 0 && length <= width) {
    text.insert(0, static_cast<std::size_t>(width - length), '0');
  }
  return text;
}

void WriteListHeader(const Run& run, TextWriter& out) {
  const HeaderSection& header = HeaderSectionOf(*run.profile);
  for (int i = 0; i < HeaderLineCount(header); ++i) {
    out.Write(HeaderLine(header, i));
    out.Write("\n");
  }
  if (!HasTitleRow(header)) return;
  if (run.row_numbering) WriteCell(out, "No");
  const OutputSection& output = OutputSectionOf(*run.profile);
  for (int g = 0; g < kGroupCount; ++g) {
    const ColumnList& columns = GroupColumns(output, run.output_group_kinds[g]);
    for (int i = 0; i < ColumnCount(columns); ++i) WriteCell(out, ColumnTitle(columns, i));
  }
  out.Write("\n");
}

std::vector<OutputCell> WireRowCells(const Run& run) {
  const OutputSection& output = OutputSectionOf(*run.profile);
  std::vector<OutputCell> cells;
  for (int g = 0; g < kGroupCount; ++g) {
    bool to_pin = GroupKind(output, g) == kToPinKind;
    const ColumnList& columns = GroupColumns(output, run.output_group_kinds[g]);
    for (int i = 0; i < ColumnCount(columns); ++i) {
      cells.push_back({InputColumnIndex(run, ColumnName(columns, i)), to_pin});
    }
  }
  return cells;
}

void WriteWireRow(const Run& run, std::string& out, const std::vector<OutputCell>& cells,
                  const RowValues& from_values, const RowValues& to_values, std::int64_t counter) {
  auto add_cell = [&out](std::string_view value) {
    out += '"';
    out += value;
    out += "\"\t";
  };
  if (run.row_numbering) add_cell(NumberText(run.first_row_number, run.row_number_width, counter));
  for (const OutputCell& cell : cells) {
    const RowValues& values = cell.to_pin ? to_values : from_values;
    add_cell(cell.input_index >= 0 ? values[cell.input_index] : std::string_view());
  }
  out += '\n';
}

namespace {

constexpr std::size_t kRowBatchBytes = 64 * 1024;

// Read back in table order, a net's rows lie spread over a sheet: a block
// larger than a plain read's keeps most jumps inside the block in hand.
constexpr std::size_t kTableOrderBlockBytes = 2 * kReadBlockBytes;

// Reading the lines back in table order takes a block read wherever a line
// lies outside the block in hand. Where a net's rows lie apart in the file,
// that is nearly every pin; a block read costs about as much as gathering the
// shown values of sixteen pins in one pass through the file in file order.
bool TableOrderReadsLess(const PinTable& pins) {
  constexpr auto kHalf = static_cast<std::int64_t>(kTableOrderBlockBytes / 2);
  std::size_t block_reads = 0;
  std::int64_t center = 0;
  for (std::size_t k = 0; k < pins.records.size(); ++k) {
    const std::int64_t offset = pins.records[k].line_offset;
    if (k > 0 && offset >= center - kHalf && offset < center + kHalf) continue;
    center = offset;
    ++block_reads;
  }
  return block_reads * 16 <= pins.records.size();
}

// What the wire rows show of each pin, gathered in one pass through the pin
// list in file order.
class PinCells {
 public:
  // The input columns that some cell shows.
  explicit PinCells(const std::vector<OutputCell>& cells) {
    for (const OutputCell& cell : cells) {
      if (cell.input_index >= 0) columns_.push_back(cell.input_index);
    }
    std::sort(columns_.begin(), columns_.end());
    columns_.erase(std::unique(columns_.begin(), columns_.end()), columns_.end());
  }

  // Reads every pin's line at its offset, the offsets in increasing order.
  // False when a line cannot be read back.
  bool Gather(const PinTable& pins, TextReader& pin_list) {
    const std::vector<PinRecord>& records = pins.records;
    // Offsets with their pins, sorted as plain pairs: no lookup into the table per comparison.
    std::vector<std::pair<std::int64_t, std::uint32_t>> by_offset;
    ReserveLarge(by_offset, records.size());
    for (std::uint32_t k = 0; k < records.size(); ++k) {
      by_offset.emplace_back(records[k].line_offset, k);
    }
    std::sort(by_offset.begin(), by_offset.end());
    const int needed = columns_.empty() ? 0 : columns_.back() + 1;
    ReserveLarge(starts_, records.size());
    starts_.assign(records.size(), 0);
    std::string line;
    RowValues values;
    for (std::size_t n = 0; n < by_offset.size(); ++n) {
      const auto [offset, k] = by_offset[n];
      // A line that two records share is read once.
      if (n > 0 && offset == by_offset[n - 1].first) {
        starts_[k] = starts_[by_offset[n - 1].second];
        continue;
      }
      if (!pin_list.Seek(offset) || !pin_list.ReadLine(line)) return false;
      SplitRowValues(line, needed, values);
      // The first thousand lines tell how much room the texts of all take.
      if (n == 1000) TryReserveLarge(texts_, texts_.size() / 1000 * by_offset.size() * 11 / 10);
      starts_[k] = texts_.size();
      for (int column : columns_) AppendSizedText(texts_, values[column]);
    }
    return true;
  }

  // Pin k's values of the shown columns, at their input indexes in `values`.
  void ValuesOf(std::size_t k, RowValues& values) const {
    const char* at = texts_.data() + starts_[k];
    for (int column : columns_) {
      values[column] = SizedTextAt(at);
      at = values[column].data() + values[column].size();
    }
  }

 private:
  std::vector<int> columns_;
  std::vector<std::size_t> starts_;  // per pin, into texts_
  std::string texts_;                // per pin and shown column, as the pin table's pool
};

// A stretch of whole nets, and the counter of its first wire row.
struct NetStretch {
  std::size_t begin;
  std::size_t end;
  std::int64_t first_counter;
};

// Stretches of nets of about `stretch_pins` pins each; `wires` gets the count
// of all rows written.
std::vector<NetStretch> CutIntoNetStretches(const PinTable& pins, std::size_t stretch_pins,
                                            std::int64_t& wires) {
  std::vector<NetStretch> stretches;
  wires = 0;
  const std::size_t count = pins.records.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (!ContinuesNet(pins, k)) {
      if (stretches.empty() || k - stretches.back().begin >= stretch_pins) {
        if (!stretches.empty()) stretches.back().end = k;
        stretches.push_back({k, count, wires});
      }
      continue;
    }
    if (!RepeatsPin(pins, k)) ++wires;
  }
  return stretches;
}

// Where a thread reads the pins' values: its own reader of the pin list, or
// the values gathered for all.
struct ValueSource {
  TextReader* pin_list;  // null when the values were gathered
  const PinCells* gathered;
};

// Writes the wire rows of one stretch of nets; false when a pin's line
// cannot be read back.
bool WriteNetStretch(const Run& run, const std::vector<OutputCell>& cells, int needed,
                     const NetStretch& stretch, ValueSource source, TextWriter& into) {
  // Two line buffers taking turns: the to-line of one wire is the from-line of the next,
  // and each line is cut into its values once, not once per cell.
  std::array<std::string, 2> lines;
  std::array<RowValues, 2> values;
  int from = 0;
  std::string rows;
  std::int64_t counter = stretch.first_counter;
  const std::vector<PinRecord>& records = run.pins.records;
  for (std::size_t k = stretch.begin; k < stretch.end; ++k) {
    const bool wire = k > stretch.begin && ContinuesNet(run.pins, k);
    const int target = wire ? 1 - from : from;
    if (!source.pin_list) {
      source.gathered->ValuesOf(k, values[target]);
    } else if (source.pin_list->Seek(records[k].line_offset) &&
               source.pin_list->ReadLine(lines[target])) {
      SplitRowValues(lines[target], needed, values[target]);
    } else {
      return false;
    }
    if (!wire) continue;
    if (!RepeatsPin(run.pins, k)) {
      WriteWireRow(run, rows, cells, values[from], values[target], counter);
      ++counter;
    }
    from = target;
    // Written a batch at a time: one call per row would cost more than the row.
    if (rows.size() >= kRowBatchBytes) {
      into.Write(rows);
      rows.clear();
    }
  }
  into.Write(rows);
  return true;
}

}  // namespace

bool WriteFromToList(Run& run, ReadBack read_back) {
  std::unique_ptr<TextWriter> work =
      OpenTextWriter(run.disk, run.work_file_path, WriteMode::kTruncate);
  if (!work) return false;
  // Opened only so that it exists beside the list; nothing is written to it.
  std::unique_ptr<TextWriter> report =
      OpenTextWriter(run.disk, run.report_file_path, WriteMode::kAppend);
  if (!report) return false;
  const bool in_file_order = read_back == ReadBack::kInFileOrder ||
                             (read_back == ReadBack::kCheaper && !TableOrderReadsLess(run.pins));
  const std::size_t block_bytes = in_file_order ? kReadBlockBytes : kTableOrderBlockBytes;
  std::unique_ptr<TextReader> pin_list = OpenTextReader(run.disk, run.input_path, block_bytes);
  if (!pin_list) return false;

  WriteListHeader(run, *work);
  const std::vector<OutputCell> cells = WireRowCells(run);
  // Lines are cut only as far as the last column that a cell shows.
  int needed = 0;
  for (const OutputCell& cell : cells) needed = std::max(needed, cell.input_index + 1);

  PinCells gathered(cells);
  bool complete = !in_file_order || gathered.Gather(run.pins, *pin_list);

  // The rows are written in stretches of nets on two threads, a stretch
  // showing about as many pins as the pre-pass reads lines in one.
  const double list_bytes = static_cast<double>(std::max<std::int64_t>(pin_list->FileSize(), 1));
  const double pins_per_byte = static_cast<double>(run.pins.records.size()) / list_bytes;
  const double stretch_pins =
      std::clamp(pins_per_byte * static_cast<double>(run.stretch_bytes), 1.0, 1e12);
  std::int64_t wires = 0;
  std::vector<NetStretch> stretches =
      CutIntoNetStretches(run.pins, static_cast<std::size_t>(stretch_pins), wires);
  // Read in table order, the second thread needs a reader of its own.
  std::unique_ptr<TextReader> second_list;
  if (!in_file_order && stretches.size() > 1) {
    second_list = OpenTextReader(run.disk, run.input_path, block_bytes);
    if (!second_list) stretches = {{0, run.pins.records.size(), 0}};
  }
  TextReader* readers[2] = {pin_list.get(), second_list.get()};
  // A stretch's rows take about as much room as its pins' lines.
  const auto stretch_bytes = static_cast<std::size_t>(run.stretch_bytes);
  complete =
      complete &&
      WriteStretchesInOrder(
          *work, stretches.size(), stretch_bytes, [&](std::size_t k, int thread, TextWriter& into) {
            const ValueSource source{in_file_order ? nullptr : readers[thread], &gathered};
            return WriteNetStretch(run, cells, needed, stretches[k], source, into);
          });
  run.wires_written = complete && wires > 0;
  pin_list.reset();
  second_list.reset();

  // The work file will replace the pin list, so it must be on the disk before that.
  bool written = work->Finish(/*sync=*/true);
  report->Finish(/*sync=*/false);
  return complete && written;
}
