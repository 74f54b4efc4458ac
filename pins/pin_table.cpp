/*
 * Stores texts in a table's pool as length-prefixed entries, and compares, hashes, numbers and
 * ranks records by those texts. Records hold only 32-bit offsets, so the stores measure the space
 * an addition may need before they touch the pool. Ranking runs in two steps: a column's values
 * first become ids of distinct texts, then only those texts are sorted and the ids are replaced by
 * sorted positions. The ranks do not follow later changes to the records.
 */
#include "pins/pin_table.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "settings/byte_order.h"

using enum RequiredColumn;

const std::array<std::string_view, kRequiredColumnCount> kRequiredColumnNames = {
    "SENBAN",    "PAGE",  "SUBNET", "LOC_X",    "LOC_Y",
    "SYMHANDLE", "PINNO", "IDENT",  "BRANCHNO", "BRANCHINDEX"};

TextRef AddText(PinTable& table, std::string_view text) {
  if (text.empty()) return {};
  // Offset 0 stands for the absent text, so the pool starts with a spare byte.
  const std::size_t at = table.pool.empty() ? 1 : table.pool.size();
  // Counts the five-byte length form even for a short text, so the bound errs on the high side:
  // "N1" in an empty pool counts 1 + 1 + 4 + 2 = 8, though the pool ends at 4 bytes.
  const std::size_t needed = at + 1 + sizeof(std::uint32_t) + text.size();
  // References are 32-bit; a pool beyond that is treated as exhausted memory.
  if (needed > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  if (table.pool.empty()) table.pool += '\0';
  AppendSizedText(table.pool, text);
  return TextRef{static_cast<std::uint32_t>(at)};
}

TextRef AddTexts(PinTable& table, const std::string_view* texts, std::size_t count) {
  if (count == 0) return {};
  const std::size_t at = table.pool.empty() ? 1 : table.pool.size();
  // The whole run is measured first, so a refused run leaves the pool unchanged.
  std::size_t needed = at;
  for (std::size_t i = 0; i < count; ++i) {
    needed += 1 + sizeof(std::uint32_t) + texts[i].size();
  }
  if (needed > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  if (table.pool.empty()) table.pool += '\0';
  // An empty text inside a run still takes a zero length byte, so the texts after it keep their
  // places in the count. The views must not point into this pool, which may move as it grows.
  for (std::size_t i = 0; i < count; ++i) AppendSizedText(table.pool, texts[i]);
  return TextRef{static_cast<std::uint32_t>(at)};
}

bool IsOnePin(const PinTable& table, const PinRecord& a, const PinRecord& b) {
  // Without this test, two records lacking a SYMHANDLE would be one pin whenever their PINNO
  // agreed. Testing one side is enough, as the other must equal it.
  return !IsAbsent(a.values[SYMHANDLE]) &&
         Value(table, a, SYMHANDLE) == Value(table, b, SYMHANDLE) &&
         Value(table, a, PINNO) == Value(table, b, PINNO);
}

std::uint32_t PinHash(const PinTable& table, const PinRecord& record) {
  // Different pins can share a hash, and so do records without SYMHANDLE whose PINNO agree, so a
  // match still needs IsOnePin.
  const std::uint64_t mixed =
      TextHash{}(Value(table, record, SYMHANDLE)) * 31 + TextHash{}(Value(table, record, PINNO));
  return static_cast<std::uint32_t>(mixed);
}

std::vector<std::uint32_t> TextIds(const PinTable& table, RequiredColumn column,
                                   std::vector<TextRef>& texts) {
  texts.clear();
  std::vector<std::uint32_t> ids;
  ids.reserve(table.records.size());
  auto id_of = PoolTextsOf<PoolTextMap<std::uint32_t>>(table);
  assert(table.records.size() <= UINT32_MAX);  // records are counted in an int
  for (const PinRecord& record : table.records) {
    const TextRef ref = record.values[column];
    // The map compares bytes, not offsets: N1, N2, N1 stored at three places give ids 0, 1, 0.
    // Absent values share one id as the empty text.
    const auto [it, fresh] = id_of.try_emplace(ref, static_cast<std::uint32_t>(texts.size()));
    if (fresh) texts.push_back(ref);
    ids.push_back(it->second);
  }
  return ids;
}

std::vector<std::uint32_t> TextRanks(const PinTable& table, RequiredColumn column,
                                     TextSortKey key) {
  ColumnTextIds ids;
  ids.ids = TextIds(table, column, ids.texts);
  return RanksOfIds(table, std::move(ids), key);
}

std::vector<std::uint32_t> RanksOfIds(const PinTable& table, ColumnTextIds ids, TextSortKey key) {
  auto text = [&table, &ids](std::uint32_t t) { return Text(table, ids.texts[t]); };
  const std::vector<TextRef>& texts = ids.texts;
  // Each key's first sixteen bytes as two numbers, and its length: most
  // comparisons end there, without a miss (bench/run hostile, lone). Only
  // the longer keys are kept, one after another in one block.
  std::string long_keys;
  // Stays 0 for keys of up to sixteen bytes, which the sort never looks up here.
  std::vector<std::uint32_t> key_start(texts.size());  // where a long key is
  struct Ranked {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t text;
    std::uint32_t key_size;
  };
  std::vector<Ranked> ranked(texts.size());
  std::string own;
  for (std::size_t t = 0; t < texts.size(); ++t) {
    own.clear();
    key(text(static_cast<std::uint32_t>(t)), own);
    if (own.size() > UINT32_MAX || long_keys.size() > UINT32_MAX - own.size()) {
      throw std::bad_alloc();  // more than the pool can hold
    }
    ranked[t] = {ByteOrderHead(own),
                 ByteOrderHead(std::string_view(own).substr(std::min<std::size_t>(8, own.size()))),
                 static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(own.size())};
    if (own.size() <= 16) continue;
    key_start[t] = static_cast<std::uint32_t>(long_keys.size());
    long_keys += own;
  }
  const auto key_of = [&](const Ranked& r) {
    return std::string_view(long_keys).substr(key_start[r.text], r.key_size);
  };
  std::sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    // Alike in sixteen bytes, a key no longer than that begins the other.
    if (std::min(a.key_size, b.key_size) <= 16) {
      // A 16-byte key thus sorts before a 20-byte key that starts with it.
      if (a.key_size != b.key_size) return a.key_size < b.key_size;
    } else if (const int order = key_of(a).compare(key_of(b)); order != 0) {
      return order < 0;
    }
    // The texts are distinct, so this settles every remaining tie and the result does not hang on
    // std::sort being unstable.
    return text(a.text) < text(b.text);
  });
  std::vector<std::uint32_t> rank_of_text(texts.size());
  // Turns the sorted order around: if text 1 sorts before text 0, rank_of_text is {1, 0}, and ids
  // 0, 1, 0 become ranks 1, 0, 1.
  for (std::uint32_t k = 0; k < ranked.size(); ++k) rank_of_text[ranked[k].text] = k;
  std::vector<std::uint32_t> ranks = std::move(ids.ids);
  for (std::uint32_t& rank : ranks) rank = rank_of_text[rank];
  return ranks;
}
