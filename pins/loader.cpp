#include "pins/loader.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/background.h"
#include "report/message.h"
#include "xref/tokenize.h"

PinTable LoadPins(NotedRows rows, JoinedSubnets joined, const KeptColumns& kept,
                  std::string& failure) {
  PinTable& table = rows.pins;
  failure.clear();
  if (rows.table_failure) {
    failure = FillMessage(
        rows.table_failure->pattern,
        {std::to_string(rows.table_failure->capacity), std::to_string(sizeof(PinRecord))});
    return {};
  }

  // The rows whose values are their tokens' texts: only SUBNET can change.
  if (static_cast<int>(kept.xref.subnet) == kept.column_map[SUBNET]) {
    std::unordered_map<const char*, TextRef> added;  // by the joined name's bytes
    std::vector<std::string> cells;
    auto give = [&](PinRecord& record, std::string_view read, std::string_view name) {
      if (name.data() == read.data()) return;
      auto [it, fresh] = added.try_emplace(name.data());
      if (fresh) it->second = AddText(table, TokenText(name));
      record.values[SUBNET] = it->second;
      if (kept.subnet_cell < 0) return;
      // The shown SUBNET too, in a copy of the record's cells.
      cells.clear();
      const char* at = table.pool.data() + record.cells.at;
      for (std::size_t j = 0; j < kept.shown.size(); ++j) {
        if (kept.shown_required[j] >= 0) continue;
        const std::string_view cell = SizedTextAt(at);
        cells.emplace_back(cell);
        at = cell.data() + cell.size();
      }
      cells[static_cast<std::size_t>(kept.subnet_cell)] = TokenText(name);
      const std::vector<std::string_view> views(cells.begin(), cells.end());
      record.cells = AddTexts(table, views.data(), views.size());
    };
    // The joined names are looked up on two threads, then given in order.
    std::vector<const CodedRow*> coded;  // by record
    for (const CodedRow& row : rows.coded_rows) {
      if (row.record >= 0) coded.push_back(&row);
    }
    struct Renamed {
      std::size_t record;
      std::string_view read;
      std::string_view name;
    };
    std::vector<Renamed> renamed[2];
    const std::size_t half = table.records.size() / 2;
    ForBothHalves(table.records.size(), [&](std::size_t begin, std::size_t end) {
      std::vector<Renamed>& found = renamed[begin == half ? 1 : 0];
      auto next = std::lower_bound(coded.begin(), coded.end(), begin,
                                   [](const CodedRow* row, std::size_t k) {
                                     return static_cast<std::size_t>(row->record) < k;
                                   });
      std::string scratch;
      std::string token;
      for (std::size_t k = begin; k < end; ++k) {
        const PinRecord& record = table.records[k];
        const bool is_coded = next != coded.end() && static_cast<std::size_t>((*next)->record) == k;
        if (is_coded) ++next;
        if (record.shown != ShownCells::kBesideRequired) continue;
        if (is_coded) {
          const CodedRow& row = *next[-1];
          const std::string_view name = joined.For(row.code, row.subnet, scratch);
          if (name.data() != row.subnet.data()) found.push_back({k, row.subnet, name});
          continue;
        }
        token.assign(1, '"');
        token += Value(table, record, SUBNET);
        token += '"';
        const std::string_view name = joined.For({}, token, scratch);
        if (name.data() != token.data()) found.push_back({k, {}, name});
      }
    });
    for (const std::vector<Renamed>& found : renamed) {
      for (const Renamed& rename : found) {
        give(table.records[rename.record], rename.read, rename.name);
      }
    }
  }

  // The kept lines, from their joined lines; a connector row leaves its place.
  std::vector<std::size_t> connectors;
  std::string line;
  RowValues values;
  std::vector<std::string_view> cells;
  for (KeptLine& kept_line : rows.kept_lines) {
    line.clear();
    AppendJoinedLine(kept_line.line, kept.xref, joined, line);
    kept_line.line = std::string();
    SplitRowValues(StripLineEnd(line), kept.needed, values);
    if (IsConnectorRow(values, kept.column_map)) {
      connectors.push_back(kept_line.record);
      continue;
    }
    PinRecord& record = table.records[kept_line.record];
    for (int column = 0; column < kRequiredColumnCount; ++column) {
      const int index = kept.column_map[column];
      record.values[column] = index >= 0 ? AddText(table, values[index]) : TextRef{};
    }
    SplitRowValues(line, kept.needed, values);
    cells.clear();
    for (int column : kept.shown) cells.push_back(values[column]);
    record.cells = AddTexts(table, cells.data(), cells.size());
    record.shown = ShownCells::kAllInCells;
  }
  if (!connectors.empty()) {
    std::size_t kept_count = 0;
    std::size_t next = 0;
    for (std::size_t k = 0; k < table.records.size(); ++k) {
      if (next < connectors.size() && connectors[next] == k) {
        ++next;
        continue;
      }
      table.records[kept_count++] = table.records[k];
    }
    table.records.resize(kept_count);
  }

  if (table.records.empty()) {
    failure = kNoValidData;
    return {};
  }
  return std::move(table);
}
