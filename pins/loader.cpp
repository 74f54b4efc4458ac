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

// The rows whose values are their tokens' texts and whose joined SUBNET
// differs, not in record order; `coded` lists the coded rows loaded as pins,
// by record.
void FindRenamed(const PinTable& table, const JoinedSubnets& joined,
                 const std::vector<std::size_t>& coded, std::vector<Renamed>& found) {
  const CodedRows& coded_rows = joined.coded_rows();
  auto next = coded.begin();
  // The read keeps a short SUBNET of recent rows once, so that rows of one
  // sub-net near each other share its place in the pool: each place is
  // looked up once, its answer kept here by place. Loading 1,000,000 pins
  // (sheet shape) took 0.036 s so instead of 0.048 s.
  struct Looked {
    std::uint32_t at = 0;
    std::string_view name;      // null where the row keeps its own
    std::int32_t waiting = -1;  // or the place of the row waiting for it below
  };
  constexpr int kLookedBits = 12;
  std::vector<Looked> looked(std::size_t{1} << kLookedBits);
  auto seen = [&](std::uint32_t at) -> Looked& {
    return looked[(at * 0x9E3779B1u) >> (32 - kLookedBits)];
  };
  // The other rows are looked up many at a time: loading a chain of codes of
  // 1,000,000 rows, whose 333,000 pins all have listed sub-nets, took 0.053 s
  // so instead of 0.22 s one at a time; 1,000,000 pins in random order 0.069 s
  // instead of 0.110 s.
  constexpr std::size_t kBatch = 256;
  std::string tokens;                   // the waiting rows' SUBNET tokens, one after another
  std::vector<std::size_t> token_ends;  // by waiting row
  std::vector<std::size_t> waiting;     // records
  // Rows of a place a waiting row has: the record, and that row's place.
  std::vector<std::pair<std::size_t, std::size_t>> followers;
  std::vector<std::string_view> subnets;
  std::vector<std::string_view> names;
  auto look_up = [&] {
    subnets.clear();
    for (std::size_t i = 0, start = 0; i < token_ends.size(); start = token_ends[i++]) {
      subnets.push_back(std::string_view(tokens).substr(start, token_ends[i] - start));
    }
    names.resize(subnets.size());
    joined.ForPlainRows(subnets, names);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      const bool renamed = names[i].data() != subnets[i].data();
      const std::uint32_t at = table.records[waiting[i]].values[SUBNET].at;
      seen(at) = {at, renamed ? names[i] : std::string_view()};
      if (renamed) found.push_back({waiting[i], names[i]});
    }
    for (const auto& [k, i] : followers) {
      if (names[i].data() != subnets[i].data()) found.push_back({k, names[i]});
    }
    followers.clear();
    tokens.clear();
    token_ends.clear();
    waiting.clear();
  };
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
    Looked& known = seen(at);
    if (at != 0 && known.at == at) {
      if (known.waiting >= 0) {
        followers.emplace_back(k, known.waiting);
      } else if (known.name.data() != nullptr) {
        found.push_back({k, known.name});
      }
      continue;
    }
    known = {at, {}, static_cast<std::int32_t>(waiting.size())};
    tokens += '"';
    tokens += Value(table, record, SUBNET);
    tokens += '"';
    token_ends.push_back(tokens.size());
    waiting.push_back(k);
    if (waiting.size() == kBatch) look_up();
  }
  look_up();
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
