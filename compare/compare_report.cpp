#include "compare/compare_report.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "compare/compare_messages.h"
#include "report/message.h"
#include "settings/natural_compare.h"

namespace {

constexpr std::size_t kReportBatchBytes = 64 * 1024;

using Cells = std::vector<std::string_view>;

Cells ValuesOf(const Cells& cells, const std::vector<std::size_t>& at) {
  Cells values;
  for (std::size_t k : at) values.push_back(cells[k]);
  return values;
}

// A wire of the report, by the row it shows: NEW's, or OLD's when removed.
struct Item {
  const WireChange* change;
  Cells old_cells;  // none for an added wire
  Cells new_cells;  // none for a removed wire
  // What the items are ordered by: the wire number in natural order, then
  // its bytes, then the ends' values, the lesser end first.
  std::string number_key;
  std::string_view number;
  Cells ends;
};

bool ItemBefore(const Item& a, const Item& b) {
  if (a.number_key != b.number_key) return a.number_key < b.number_key;
  if (a.number != b.number) return a.number < b.number;
  return a.ends < b.ends;
}

Item ItemOf(const ListShape& shape, const ShownRows& rows, const WireChange& change) {
  Item item{&change, {}, {}, {}, {}, {}};
  [[maybe_unused]] bool cut = true;
  if (change.old_row_at >= 0) {
    cut = CutRow(RowAt(rows.old_rows, change.old_row_at), shape.cell_count, item.old_cells) && cut;
  }
  if (change.new_row_at >= 0) {
    cut = CutRow(RowAt(rows.new_rows, change.new_row_at), shape.cell_count, item.new_cells) && cut;
  }
  assert(cut);
  const Cells& shown = change.new_row_at >= 0 ? item.new_cells : item.old_cells;
  if (shape.wire_number) {
    item.number = shown[*shape.wire_number];
    AppendNetTextSortKey(item.number, item.number_key);
  }
  Cells from = ValuesOf(shown, shape.from_end);
  Cells to = ValuesOf(shown, shape.to_end);
  if (to < from) std::swap(from, to);
  item.ends = std::move(from);
  item.ends.insert(item.ends.end(), to.begin(), to.end());
  return item;
}

void AddLine(std::string& batch, std::string_view mark, std::string_view row) {
  batch += mark;
  batch += row;
  batch += '\n';
}

void AddChangeLine(std::string& batch, std::string_view title, std::string_view old_value,
                   std::string_view new_value) {
  batch += "  ";
  batch += title;
  batch += ": ";
  batch += old_value;
  batch += kChangedTo;
  batch += new_value;
  batch += '\n';
}

// The lines of the cells a changed or moved wire changed, OLD's wire turned
// so that its ends (or the end it kept) stand on NEW's sides.
void AddChangeLines(const ListShape& shape, const Item& item, std::string& batch) {
  const Cells& old_cells = item.old_cells;
  const Cells& new_cells = item.new_cells;
  const bool same_from = ValuesOf(old_cells, shape.from_end) == ValuesOf(new_cells, shape.from_end);
  const bool same_to = ValuesOf(old_cells, shape.to_end) == ValuesOf(new_cells, shape.to_end);
  const bool turn = item.change->change == Change::kChanged ? !same_from : !same_from && !same_to;
  // The shop finds the wire it labelled by its old number.
  if (shape.numbered && old_cells[0] != new_cells[0]) {
    AddChangeLine(batch, shape.titles[0], old_cells[0], new_cells[0]);
  }
  for (std::size_t k : shape.compared) {
    const std::string_view old_value = old_cells[turn ? shape.turned[k] : k];
    if (old_value != new_cells[k]) AddChangeLine(batch, shape.titles[k], old_value, new_cells[k]);
  }
}

std::string TitleLine(const ListShape& shape) {
  std::string line;
  for (const std::string& title : shape.titles) {
    line += '"';
    line += title;
    line += "\"\t";
  }
  return line;
}

}  // namespace

bool WriteReport(const ListShape& shape, const ShownRows& rows, const Comparison& comparison,
                 const std::function<bool(std::string_view)>& put) {
  std::vector<Item> items;
  items.reserve(comparison.changes.size());
  for (const WireChange& change : comparison.changes) items.push_back(ItemOf(shape, rows, change));
  // Equal items stay as the pairing gave them: the removed first, in OLD's order.
  std::stable_sort(items.begin(), items.end(), ItemBefore);

  std::string batch = TitleLine(shape);
  batch += '\n';
  for (const Item& item : items) {
    switch (item.change->change) {
      case Change::kRemoved:
        AddLine(batch, "- ", RowAt(rows.old_rows, item.change->old_row_at));
        break;
      case Change::kAdded:
        AddLine(batch, "+ ", RowAt(rows.new_rows, item.change->new_row_at));
        break;
      case Change::kChanged:
        AddLine(batch, "~ ", RowAt(rows.new_rows, item.change->new_row_at));
        AddChangeLines(shape, item, batch);
        break;
      case Change::kMoved:
        AddLine(batch, "* ", RowAt(rows.new_rows, item.change->new_row_at));
        AddChangeLines(shape, item, batch);
        break;
    }
    if (batch.size() >= kReportBatchBytes) {
      if (!put(batch)) return false;
      batch.clear();
    }
  }
  batch += FillMessage(kCompareSummary,
                       {std::to_string(comparison.removed), std::to_string(comparison.added),
                        std::to_string(comparison.changed), std::to_string(comparison.moved)});
  return put(batch);
}
