#include "pins/loader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/background.h"
#include "platform/text_map.h"
#include "report/message.h"
#include "xref/tokenize.h"

using enum RequiredColumn;

namespace {

// A row whose joined SUBNET is not the one it was read with.
struct Renamed {
  std::size_t record;
  std::string_view name;  // the joined sub-net token
};

// The records from `begin` to `end` whose values are their tokens' texts and
// whose joined SUBNET differs from their own, in record order.
std::vector<Renamed> FindRenamedIn(const PinTable& table, const JoinedSubnets& joined,
                                   std::size_t begin, std::size_t end) {
  const CodedRows& coded_rows = joined.coded_rows();
  std::vector<Renamed> found;
  std::size_t coded = 0;  // the first coded row of record k or later
  const auto is_coded = [&](std::size_t k) {
    while (coded < coded_rows.size() && coded_rows[coded].record < static_cast<std::int64_t>(k)) {
      ++coded;
    }
    return coded < coded_rows.size() && coded_rows[coded].record == static_cast<std::int64_t>(k);
  };
  // Rows of one sub-net near each other share its place in the pool (the read
  // keeps recent short values once): a place is looked up once in a run of
  // rows (bench/run hostile, net).
  TextRef looked;
  std::optional<std::string_view> looked_name;
  std::string token;
  for (std::size_t k = begin; k < end; ++k) {
    const PinRecord& record = table.records[k];
    const bool coded_row = is_coded(k);
    if (record.shown != ShownCells::kBesideRequired) continue;
    if (coded_row) {
      if (const auto name = joined.RenamedCodedRow(coded)) found.push_back({k, *name});
      continue;
    }
    const TextRef subnet = record.values[SUBNET];
    if (IsAbsent(subnet) || subnet.at != looked.at) {
      token.assign(1, '"').append(Value(table, record, SUBNET)).append(1, '"');
      looked = subnet;
      looked_name = joined.Renamed({}, token);
    }
    if (looked_name) found.push_back({k, *looked_name});
  }
  return found;
}

// FindRenamedIn of the whole table, its second half on a second thread: the
// look-ups, one miss after another, are most of loading a chain of codes
// (bench/run hostile, chain). Only reading, both halves share the join.
std::vector<Renamed> FindRenamed(const PinTable& table, const JoinedSubnets& joined) {
  const std::size_t count = table.records.size();
  Background<std::vector<Renamed>> second_half(
      [&table, &joined, count] { return FindRenamedIn(table, joined, count / 2, count); });
  std::vector<Renamed> found = FindRenamedIn(table, joined, 0, count / 2);
  const std::vector<Renamed> rest = second_half.Take();
  found.insert(found.end(), rest.begin(), rest.end());
  return found;
}

// 1. The rows whose values are their tokens' texts take their joined SUBNET;
// where SUBNET is shown, its cell too, in a copy of the record's cells.
void GiveJoinedSubnets(PinTable& table, const JoinedSubnets& joined, const KeptColumns& kept) {
  TextMap<TextRef> added;  // by the joined name
  RowValues values;
  std::vector<std::string_view> cells;
  std::vector<std::string> copies;  // the pool may move as the new cells are added
  for (const Renamed& rename : FindRenamed(table, joined)) {
    PinRecord& record = table.records[rename.record];
    const auto [it, fresh] = added.try_emplace(rename.name);
    if (fresh) it.value() = AddText(table, TokenText(rename.name));
    record.values[SUBNET] = it->second;
    if (kept.subnet_cell < 0) continue;
    ShownValuesOf(table, record, kept, values);
    CellsBesideRequired(kept, values, cells);
    copies.assign(cells.begin(), cells.end());
    copies[static_cast<std::size_t>(kept.subnet_cell)] = TokenText(rename.name);
    cells.assign(copies.begin(), copies.end());
    record.cells = AddTexts(table, cells.data(), cells.size());
  }
}

// 2. The records of the lines to join, from their joined lines. Returns the records
// that turned out connector rows, in order.
std::vector<std::size_t> LoadJoinedLines(PinTable& table, std::vector<LineToJoin>& lines_to_join,
                                         const JoinedSubnets& joined, const KeptColumns& kept) {
  std::vector<std::size_t> connectors;
  std::string line;
  RowValues values;
  for (LineToJoin& line_to_join : lines_to_join) {
    line.clear();
    AppendJoinedLine(line_to_join.line, kept.xref, joined, line);
    line_to_join.line = std::string();
    if (!IsPinLine(line, kept, values)) {
      connectors.push_back(line_to_join.record);
      continue;
    }
    table.records[line_to_join.record] = RecordOfLine(table, line, values, kept);
  }
  return connectors;
}

// 3. Connector rows leave their places; the others keep their order.
void DropRecords(PinTable& table, const std::vector<std::size_t>& dropped) {
  if (dropped.empty()) return;
  std::size_t kept_count = 0;
  std::size_t next = 0;
  for (std::size_t k = 0; k < table.records.size(); ++k) {
    if (next < dropped.size() && dropped[next] == k) {
      ++next;
      continue;
    }
    table.records[kept_count++] = table.records[k];
  }
  table.records.resize(kept_count);
}

}  // namespace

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
  // Only the pre-pass's SUBNET column changes; where loading maps another
  // column as SUBNET, the join changes nothing loaded.
  if (static_cast<int>(kept.xref.subnet) == kept.column_map[SUBNET]) {
    GiveJoinedSubnets(table, joined, kept);
  }
  DropRecords(table, LoadJoinedLines(table, rows.lines_to_join, joined, kept));
  if (table.records.empty()) {
    failure = kNoValidData;
    return {};
  }
  return std::move(table);
}
