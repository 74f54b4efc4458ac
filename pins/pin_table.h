// The pin table: one record per loaded row, its ten required values kept in
// one shared text pool so that records are small, flat and cheap to move.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_scan.h"
#include "platform/text_map.h"

// The input columns the program itself reads, named as the pin list names
// them. Files that name many of them say `using enum RequiredColumn;`.
enum class RequiredColumn : std::uint8_t {
  SENBAN,  // wire number
  PAGE,
  SUBNET,
  LOC_X,
  LOC_Y,
  SYMHANDLE,
  PINNO,
  IDENT,
  BRANCHNO,
  BRANCHINDEX,
};
inline constexpr int kRequiredColumnCount = 10;

// One item per required column, in RequiredColumn order, found by the column
// or by its number.
template <class Item>
struct ByColumn : std::array<Item, kRequiredColumnCount> {
  using std::array<Item, kRequiredColumnCount>::operator[];
  Item& operator[](RequiredColumn column) { return (*this)[static_cast<std::size_t>(column)]; }
  const Item& operator[](RequiredColumn column) const {
    return (*this)[static_cast<std::size_t>(column)];
  }
};

// The required columns' names, in RequiredColumn order.
extern const std::array<std::string_view, kRequiredColumnCount> kRequiredColumnNames;

// Per required column: its index among the input columns, or -1.
using ColumnMap = ByColumn<int>;

// A text of the pool: where its length is kept, its bytes following. 0 is
// the absent text, which reads as empty. One number keeps records small.
struct TextRef {
  std::uint32_t at = 0;
};

// How the pool keeps a text: its length in one byte, or for 255 bytes and
// more this mark and the length in 32 bits; then its bytes. Values of any
// line fit, and the common short ones stay compact.
inline constexpr std::uint8_t kLongTextMark = 0xFF;

// Appends `text` to `to` as the pool keeps it; at most 4 GiB.
inline void AppendSizedText(std::string& to, std::string_view text) {
  if (text.size() < kLongTextMark) [[likely]] {
    to += static_cast<char>(text.size());
  } else {
    assert(text.size() <= UINT32_MAX);  // AddText and AddTexts refuse more
    const auto size = static_cast<std::uint32_t>(text.size());
    to += static_cast<char>(kLongTextMark);
    to.append(reinterpret_cast<const char*>(&size), sizeof size);
  }
  to.append(text);
}

// The text kept at `at` by AppendSizedText; the next one begins at its end.
inline std::string_view SizedTextAt(const char* at) {
  const auto size = static_cast<std::uint8_t>(*at);
  if (size != kLongTextMark) [[likely]] {
    return std::string_view(at + 1, size);
  }
  std::uint32_t long_size;
  std::memcpy(&long_size, at + 1, sizeof long_size);
  return std::string_view(at + 1 + sizeof long_size, long_size);
}

// How many bytes of a text ShortTextKey keeps.
inline constexpr std::size_t kShortTextBytes = 7;

// A text's first kShortTextBytes bytes and its length (up to 255) in one
// number: texts of up to kShortTextBytes bytes are equal exactly where their
// keys are.
inline std::uint64_t ShortTextKey(std::string_view text) {
  const std::uint64_t key = LoadLowBytes(text.data(), std::min(text.size(), kShortTextBytes));
  return key << 8 | std::min<std::size_t>(text.size(), 0xFF);
}

// Where a record's shown values are kept.
enum class ShownCells : std::uint8_t {
  kBesideRequired,  // a shown required column's value is the record's own, the rest in `cells`
  kAllInCells,      // every shown value in `cells`, as the row's line gave it
};

// Records are loaded in the order of their lines in the pin list.
struct PinRecord {
  ByColumn<TextRef> values;
  // The values the From-To list shows that the record keeps in the pool, one
  // after another, as AppendSizedText keeps them; absent when there are none.
  TextRef cells;
  ShownCells shown = ShownCells::kBesideRequired;
};

// Each record's id among the distinct texts of a column, and those texts.
struct ColumnTextIds {
  std::vector<std::uint32_t> ids;  // per record
  std::vector<TextRef> texts;      // per id, in the pool: a fourth of views' room
};

// The SUBNET rank the ordering gives a record without a SUBNET, which is in no net.
inline constexpr std::uint32_t kNoNetRank = 0xFFFFFFFF;

struct PinTable {
  std::vector<PinRecord> records;  // the pin count is records.size()
  int capacity = 0;                // as the table messages report it
  std::string pool;                // the bytes of every text
};

// Whether a text is absent, which is whether it is empty: an empty text is
// stored as absent.
inline bool IsAbsent(TextRef ref) { return ref.at == 0; }

// A text of the pool; empty when absent.
inline std::string_view Text(const PinTable& table, TextRef ref) {
  if (ref.at == 0) return {};
  return SizedTextAt(table.pool.data() + ref.at);
}

// The value of a record's column; empty when absent.
inline std::string_view Value(const PinTable& table, const PinRecord& record,
                              RequiredColumn column) {
  return Text(table, record.values[column]);
}

// Hashes and compares texts of the pool by their bytes, for maps keyed by
// TextRef: each key's hash is kept, so the pool is read only where two
// hashes agree. A plain text finds its equal too.
struct PoolTexts {
  using is_transparent = void;
  const PinTable* table;
  std::string_view TextOf(TextRef ref) const { return Text(*table, ref); }
  std::string_view TextOf(std::string_view text) const { return text; }
};
struct PoolTextHash : PoolTexts {
  template <class T>
  std::size_t operator()(const T& text) const {
    return TextHash{}(TextOf(text));
  }
};
struct PoolTextEqual : PoolTexts {
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return TextOf(a) == TextOf(b);
  }
};
template <class Value>
using PoolTextMap = TextMap<Value, TextRef, PoolTextHash, PoolTextEqual, /*kStoreHash=*/true>;
using PoolTextSet = TextSet<TextRef, PoolTextHash, PoolTextEqual, /*kStoreHash=*/true>;

// An empty map or set of the texts of `table`'s pool.
template <class Map>
Map PoolTextsOf(const PinTable& table) {
  return Map(0, PoolTextHash{{&table}}, PoolTextEqual{{&table}});
}

// Stores a copy of `text` in the pool and returns its reference; an empty
// text is stored as absent. Throws std::bad_alloc when the pool cannot grow,
// and beyond 4 GiB, where references end.
TextRef AddText(PinTable& table, std::string_view text);

// Stores the texts one after another, and returns the reference to the
// first; absent for none. Throws as AddText does.
TextRef AddTexts(PinTable& table, const std::string_view* texts, std::size_t count);

// Whether two records are one pin, as two connection points of it: SYMHANDLE
// non-empty and equal, and PINNO equal, byte for byte.
bool IsOnePin(const PinTable& table, const PinRecord& a, const PinRecord& b);

// Equal for records of one pin (equal SYMHANDLE and PINNO), and mostly
// different for others.
std::uint32_t PinHash(const PinTable& table, const PinRecord& record);

// Each record's id among the distinct texts of a column, ids numbering the
// texts in order of first appearance; `texts` gets the distinct texts.
std::vector<std::uint32_t> TextIds(const PinTable& table, RequiredColumn column,
                                   std::vector<TextRef>& texts);

// A text's sort key: texts order as their keys in byte order, and texts with
// equal keys as their own bytes.
// Appends the key of `text` to `key`.
using TextSortKey = void (*)(std::string_view text, std::string& key);

// Each record's place among the distinct texts of a column in the order of
// `key`: one rank per distinct text, so records compare by rank exactly as by
// text, and only the distinct texts are ordered.
std::vector<std::uint32_t> TextRanks(const PinTable& table, RequiredColumn column, TextSortKey key);

// TextRanks, from the column's ids.
std::vector<std::uint32_t> RanksOfIds(const PinTable& table, ColumnTextIds ids, TextSortKey key);
