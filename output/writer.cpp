#include "output/writer.h"

#include <algorithm>
#include <array>
#include <memory>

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

void WriteWireRow(const Run& run, TextWriter& out, const std::vector<OutputCell>& cells,
                  const RowValues& from_values, const RowValues& to_values, std::int64_t counter) {
  // The row is put together first and written at once: one call per row, not three per cell.
  std::string row;
  row.reserve(256);
  auto add_cell = [&row](std::string_view value) {
    row += '"';
    row += value;
    row += "\"\t";
  };
  if (run.RowNumbering) add_cell(NumberText(run.FirstRowNumber, run.RowNumberWidth, counter));
  for (const OutputCell& cell : cells) {
    const RowValues& values = cell.to_pin ? to_values : from_values;
    add_cell(cell.input_index >= 0 ? values[cell.input_index] : std::string_view());
  }
  row += '\n';
  out.Write(row);
}

bool WriteFromToList(Run& run) {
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
  std::vector<OutputCell> cells = WireRowCells(run);
  // Lines are cut only as far as the last column that a cell shows.
  int needed = 0;
  for (const OutputCell& cell : cells) needed = std::max(needed, cell.input_index + 1);

  // Two line buffers taking turns: the to-line of one wire is the from-line of the next,
  // and each line is cut into its values once, not once per cell.
  std::array<std::string, 2> lines;
  std::array<RowValues, 2> values;
  int from = 0;
  bool has_previous = false;
  std::string_view previous_subnet;
  std::int64_t counter = 0;
  bool read_back = true;
  for (const PinRecord& pin : run.pins.records) {
    std::string_view subnet = Value(run.pins, pin, SUBNET);
    bool wire = has_previous && subnet == previous_subnet;
    int target = wire ? 1 - from : from;
    if (!pin_list->Seek(pin.line_offset) || !pin_list->ReadLine(lines[target])) {
      read_back = false;
      break;
    }
    SplitRowValues(lines[target], needed, values[target]);
    if (wire) {
      run.WiresWritten = true;
      WriteWireRow(run, *work, cells, values[from], values[target], counter);
      ++counter;
      from = target;
    } else {
      has_previous = true;
      previous_subnet = subnet;
    }
  }

  // The work file will replace the pin list, so it must be on the disk before that.
  bool written = work->Finish(/*sync=*/true);
  pin_list.reset();
  report->Finish(/*sync=*/false);
  return read_back && written;
}
