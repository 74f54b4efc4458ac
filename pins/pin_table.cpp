#include "pins/pin_table.h"

#include <algorithm>
#include <limits>
#include <new>
#include <numeric>
#include <unordered_map>

const std::array<std::string_view, kRequiredColumnCount> kRequiredColumnNames = {
    "SENBAN",    "PAGE",  "SUBNET", "LOC_X",    "LOC_Y",
    "SYMHANDLE", "PINNO", "IDENT",  "BRANCHNO", "BRANCHINDEX"};

TextRef AddText(PinTable& table, std::string_view text) {
  if (text.empty()) return {};
  // References are 32-bit; a pool beyond that is treated as exhausted memory.
  if (table.pool.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::bad_alloc();
  }
  TextRef ref{static_cast<std::uint32_t>(table.pool.size()),
              static_cast<std::uint32_t>(text.size())};
  table.pool.append(text);
  return ref;
}

void SetValue(PinTable& table, PinRecord& record, RequiredColumn column, std::string_view text) {
  record.values[column] = AddText(table, text);
}

void FreePins(PinTable& table) { table = PinTable{}; }

std::vector<std::uint32_t> TextRanks(const PinTable& table, RequiredColumn column,
                                     TextOrder order) {
  const std::vector<PinRecord>& records = table.records;
  std::vector<std::uint32_t> ranks(records.size());
  std::vector<std::string_view> texts;  // the distinct texts, by first appearance
  {
    std::unordered_map<std::string_view, std::uint32_t> ids;
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::string_view text = Value(table, records[i], column);
      // Neighbours often share a text (a sheet's rows, a net's pins): no lookup then.
      if (i > 0 && text == texts[ranks[i - 1]]) {
        ranks[i] = ranks[i - 1];
        continue;
      }
      auto [it, added] = ids.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
      if (added) texts.push_back(text);
      ranks[i] = it->second;
    }
  }
  std::vector<std::uint32_t> sorted(texts.size());
  std::iota(sorted.begin(), sorted.end(), 0);
  std::sort(sorted.begin(), sorted.end(),
            [&](std::uint32_t a, std::uint32_t b) { return order(texts[a], texts[b]) < 0; });
  std::vector<std::uint32_t> rank_of_text(texts.size());
  for (std::uint32_t k = 0; k < sorted.size(); ++k) rank_of_text[sorted[k]] = k;
  for (std::uint32_t& rank : ranks) rank = rank_of_text[rank];
  return ranks;
}

void PermuteRecords(std::vector<PinRecord>& records, std::vector<std::uint32_t>& from) {
  for (std::uint32_t start = 0; start < from.size(); ++start) {
    if (from[start] == start) continue;
    PinRecord first = records[start];
    std::uint32_t at = start;
    while (from[at] != start) {
      std::uint32_t next = from[at];
      records[at] = records[next];
      from[at] = at;
      at = next;
    }
    records[at] = first;
    from[at] = at;
  }
}
