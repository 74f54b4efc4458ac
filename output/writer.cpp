#include "output/writer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "platform/background.h"
#include "platform/text_reader.h"

namespace {

void WriteCell(TextWriter& out, std::string_view value) {
  out.Write("\"");
  out.Write(value);
  out.Write("\"\t");
}

}  // namespace

int InputColumnIndex(const Run& run, std::string_view name) {
  for (int k = 0; k < run.InputColumnCount; ++k) {
    if (run.InputColumnNames[k] == name) return k;
  }
  return -1;
}

std::string_view CellValueByName(const Run& run, std::string_view line, std::string_view name) {
  int k = InputColumnIndex(run, name);
  if (k < 0) return {};
  RowValues values;
  SplitRowValues(line, run.InputColumnCount, values);
  return values[k];
}

std::string NumberText(std::int64_t first_number, std::int64_t width, std::int64_t counter) {
  std::string text = std::to_string(first_number + counter);
  std::int64_t length = static_cast<std::int64_t>(text.size());
  if (width > 0 && length <= width) {
    text.insert(0, static_cast<std::size_t>(width - length), '0');
  }
  return text;
}

void WriteNumberCell(const Run& run, TextWriter& out, std::int64_t counter) {
  WriteCell(out, NumberText(run.FirstRowNumber, run.RowNumberWidth, counter));
}

void WriteListHeader(const Run& run, TextWriter& out) {
  const HeaderSection& header = HeaderSectionOf(*run.profile);
  for (int i = 0; i < HeaderLineCount(header); ++i) {
    out.Write(HeaderLine(header, i));
    out.Write("\n");
  }
  if (!HasTitleRow(header)) return;
  if (run.RowNumbering) WriteCell(out, "No");
  const OutputSection& output = OutputSectionOf(*run.profile);
  for (int g = 0; g < kGroupCount; ++g) {
    const ColumnList& columns = GroupColumns(output, run.OutputGroupKinds[g]);
    for (int i = 0; i < ColumnCount(columns); ++i) WriteCell(out, ColumnTitle(columns, i));
  }
  out.Write("\n");
}

std::vector<OutputCell> WireRowCells(const Run& run) {
  const OutputSection& output = OutputSectionOf(*run.profile);
  std::vector<OutputCell> cells;
  for (int g = 0; g < kGroupCount; ++g) {
    bool to_pin = GroupKind(output, g) == kToPinKind;
    const ColumnList& columns = GroupColumns(output, run.OutputGroupKinds[g]);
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
  if (run.RowNumbering) add_cell(NumberText(run.FirstRowNumber, run.RowNumberWidth, counter));
  for (const OutputCell& cell : cells) {
    const RowValues& values = cell.to_pin ? to_values : from_values;
    add_cell(cell.input_index >= 0 ? values[cell.input_index] : std::string_view());
  }
  out += '\n';
}

namespace {

// A stretch of the sorted pins that begins with a net, so that no wire spans
// two stretches; `counter` is the row counter of its first wire.
struct Stretch {
  std::size_t begin;
  std::size_t end;
  std::int64_t counter;
};

// Stretches of about `size` pins each, in table order.
std::vector<Stretch> CutIntoStretches(const PinTable& pins, std::size_t size) {
  const std::vector<PinRecord>& records = pins.records;
  std::vector<Stretch> stretches;
  Stretch current{0, 0, 0};
  std::int64_t wires = 0;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const bool wire =
        k > 0 && Value(pins, records[k], SUBNET) == Value(pins, records[k - 1], SUBNET);
    if (!wire && k - current.begin >= size) {
      current.end = k;
      stretches.push_back(current);
      current = {k, 0, wires};
    }
    if (wire) ++wires;
  }
  current.end = records.size();
  if (current.end > current.begin) stretches.push_back(current);
  return stretches;
}

// The wire rows of one stretch, its pins' lines read back through `pin_list`.
struct StretchRows {
  std::string text;
  bool wires = false;
  bool read_back = true;
};

StretchRows WriteStretch(const Run& run, const std::vector<OutputCell>& cells, int needed,
                         const Stretch& stretch, TextReader& pin_list) {
  StretchRows rows;
  // Two line buffers taking turns: the to-line of one wire is the from-line of the next,
  // and each line is cut into its values once, not once per cell.
  std::array<std::string, 2> lines;
  std::array<RowValues, 2> values;
  int from = 0;
  std::string_view previous_subnet;
  std::int64_t counter = stretch.counter;
  for (std::size_t k = stretch.begin; k < stretch.end; ++k) {
    const PinRecord& pin = run.pins.records[k];
    std::string_view subnet = Value(run.pins, pin, SUBNET);
    bool wire = k > stretch.begin && subnet == previous_subnet;
    int target = wire ? 1 - from : from;
    if (!pin_list.Seek(pin.line_offset) || !pin_list.ReadLine(lines[target])) {
      rows.read_back = false;
      break;
    }
    SplitRowValues(lines[target], needed, values[target]);
    if (wire) {
      rows.wires = true;
      WriteWireRow(run, rows.text, cells, values[from], values[target], counter);
      ++counter;
      from = target;
    } else {
      previous_subnet = subnet;
    }
  }
  return rows;
}

}  // namespace

bool WriteFromToList(Run& run, std::size_t stretch_pins) {
  std::unique_ptr<TextWriter> work =
      OpenTextWriter(run.disk, run.WorkFilePath, WriteMode::kTruncate);
  if (!work) return false;
  // Opened only so that it exists beside the list; nothing is written to it.
  std::unique_ptr<TextWriter> report =
      OpenTextWriter(run.disk, run.ReportFilePath, WriteMode::kAppend);
  if (!report) return false;
  // Read back in list order, a net's rows lie spread over a sheet: blocks
  // larger than a plain read's keep most jumps inside the block in hand.
  std::unique_ptr<TextReader> pin_list =
      OpenTextReader(run.disk, run.InputPath, 2 * kReadBlockBytes);
  if (!pin_list) return false;

  WriteListHeader(run, *work);
  const std::vector<OutputCell> cells = WireRowCells(run);
  // Lines are cut only as far as the last column that a cell shows.
  int needed = 0;
  for (const OutputCell& cell : cells) needed = std::max(needed, cell.input_index + 1);

  // Stretches are written in pairs, the second one put together on another
  // thread, through a reader of its own, while this one does the first.
  const std::vector<Stretch> stretches = CutIntoStretches(run.pins, stretch_pins);
  std::unique_ptr<TextReader> second_pin_list;
  if (stretches.size() > 1) {
    second_pin_list = OpenTextReader(run.disk, run.InputPath, 2 * kReadBlockBytes);
    if (!second_pin_list) return false;
  }
  bool read_back = true;
  auto take = [&](const StretchRows& rows) {
    if (!rows.read_back) read_back = false;
    if (!read_back) return;
    if (rows.wires) run.WiresWritten = true;
    work->Write(rows.text);
  };
  for (std::size_t i = 0; i < stretches.size() && read_back; i += 2) {
    std::optional<Background<StretchRows>> second;
    if (i + 1 < stretches.size()) {
      second.emplace(
          [&, i] { return WriteStretch(run, cells, needed, stretches[i + 1], *second_pin_list); });
    }
    take(WriteStretch(run, cells, needed, stretches[i], *pin_list));
    if (second) take(second->Wait());
  }

  // The work file will replace the pin list, so it must be on the disk before that.
  bool written = work->Finish(/*sync=*/true);
  pin_list.reset();
  second_pin_list.reset();
  report->Finish(/*sync=*/false);
  return read_back && written;
}
