#include "pins/loader.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/message.h"
#include "xref/tokenize.h"

namespace {

// A row whose joined SUBNET is not the one it was read with.
struct Renamed {
  std::size_t record;
  std::string_view name;  // the joined sub-net token
};

// The rows whose values are their tokens' texts and whose
// joined SUBNET differs; `coded` lists the coded rows loaded as pins, by record.
void FindRenamed(const PinTable& table, const JoinedSubnets& joined,
                 const std::vector<std::size_t>& coded, std::vector<Renamed>& found) {
  const CodedRows& coded_rows = joined.coded_rows();
  auto next = coded.begin();
  std::string token;
  // The read keeps a short SUBNET of recent rows once, so that rows of one
  // sub-net near each other share its place in the pool: each place is
  // looked up once, its answer kept here by place. Loading 1,000,000 pins
  // (sheet shape) took 0.036 s so instead of 0.048 s.
  struct Looked {
    std::uint32_t at = 0;
    std::string_view name;  // null where the row keeps its own
  };
  constexpr int kLookedBits = 12;
  std::vector<Looked> looked(std::size_t{1} << kLookedBits);
  for (std::size_t k = 0; k < table.records.size(); ++k) {
    const PinRecord& record = table.records[k];
    const bool is_coded =
        next != coded.end() && static_cast<std::size_t>(coded_rows[*next].record) == k;
    if (is_coded) ++next;
    if (record.shown != ShownCells::kBesideRequired) continue;
    if (is_coded) {
      const std::string_view name = joined.ForCodedRow(next[-1]);
      if (name.data() != coded_rows[next[-1]].subnet.data()) found.push_back({k, name});
      continue;
    }
    const std::uint32_t at = record.values[SUBNET].at;
    Looked& seen = looked[(at * 0x9E3779B1u) >> (32 - kLookedBits)];
    if (at == 0 || seen.at != at) {
      token.assign(1, '"');
      token += Value(table, record, SUBNET);
      token += '"';
      const std::string_view name = joined.For({}, token);
      seen = {at, name.data() != token.data() ? name : std::string_view()};
    }
    if (seen.name.data() != nullptr) found.push_back({k, seen.name});
  }
}

// 1. The rows whose values are their tokens' texts take their joined SUBNET,
// looked up first and then given in order; where SUBNET is shown, its
// cell too, in a copy of the record's cells.
void GiveJoinedSubnets(PinTable& table, const JoinedSubnets& joined, const KeptColumns& kept) {
  const CodedRows& coded_rows = joined.coded_rows();
  std::vector<std::size_t> coded;
  for (std::size_t k = 0; k < coded_rows.size(); ++k) {
    if (coded_rows[k].record >= 0) coded.push_back(k);
  }
  std::vector<Renamed> renamed;
  FindRenamed(table, joined, coded, renamed);

  std::unordered_map<const char*, TextRef> added;  // by the joined name's bytes
  RowValues values;
  std::vector<std::string_view> cells;
  std::vector<std::string> copies;  // the pool may move as the new cells are added
  for (const Renamed& rename : renamed) {
    PinRecord& record = table.records[rename.record];
    auto [it, fresh] = added.try_emplace(rename.name.data());
    if (fresh) it->second = AddText(table, TokenText(rename.name));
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

// 2. The kept lines' records, from their joined lines. Returns the records
// that turned out connector rows, in order.
std::vector<std::size_t> LoadKeptLines(PinTable& table, std::vector<KeptLine>& kept_lines,
                                       const JoinedSubnets& joined, const KeptColumns& kept) {
  std::vector<std::size_t> connectors;
  std::string line;
  RowValues values;
  for (KeptLine& kept_line : kept_lines) {
    line.clear();
    AppendJoinedLine(kept_line.line, kept.xref, joined, line);
    kept_line.line = std::string();
    if (!IsPinLine(line, kept, values)) {
      connectors.push_back(kept_line.record);
      continue;
    }
    table.records[kept_line.record] = RecordOfLine(table, line, values, kept);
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
  DropRecords(table, LoadKeptLines(table, rows.kept_lines, joined, kept));
  if (table.records.empty()) {
    failure = kNoValidData;
    return {};
  }
  return std::move(table);
}
