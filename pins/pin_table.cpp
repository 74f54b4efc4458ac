#include "pins/pin_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "settings/byte_order.h"

const std::array<std::string_view, kRequiredColumnCount> kRequiredColumnNames = {
    "SENBAN",    "PAGE",  "SUBNET", "LOC_X",    "LOC_Y",
    "SYMHANDLE", "PINNO", "IDENT",  "BRANCHNO", "BRANCHINDEX"};

TextRef AddText(PinTable& table, std::string_view text) {
  if (text.empty()) return {};
  // Offset 0 stands for the absent text, so the pool starts with a spare byte.
  const std::size_t at = table.pool.empty() ? 1 : table.pool.size();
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
  std::size_t needed = at;
  for (std::size_t i = 0; i < count; ++i) {
    needed += 1 + sizeof(std::uint32_t) + texts[i].size();
  }
  if (needed > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  if (table.pool.empty()) table.pool += '\0';
  for (std::size_t i = 0; i < count; ++i) AppendSizedText(table.pool, texts[i]);
  return TextRef{static_cast<std::uint32_t>(at)};
}

namespace {

// The last eight bytes of a text (fewer when it is shorter) and its length.
std::uint64_t TailOf(std::string_view text) {
  std::uint64_t tail = text.size();
  if (text.size() >= sizeof tail) {
    std::uint64_t last;
    std::memcpy(&last, text.data() + text.size() - sizeof last, sizeof last);
    return tail ^ last;
  }
  for (char c : text) tail = tail << 8 | static_cast<unsigned char>(c);
  return tail;
}

}  // namespace

bool IsOnePin(const PinTable& table, const PinRecord& a, const PinRecord& b) {
  return !IsAbsent(a.values[SYMHANDLE]) &&
         Value(table, a, SYMHANDLE) == Value(table, b, SYMHANDLE) &&
         Value(table, a, PINNO) == Value(table, b, PINNO);
}

std::uint32_t PinHash(const PinTable& table, const PinRecord& record) {
  const std::uint64_t mixed = TailOf(Value(table, record, SYMHANDLE)) * 0x9E3779B97F4A7C15ULL +
                              TailOf(Value(table, record, PINNO)) * 0xC2B2AE3D27D4EB4FULL;
  return static_cast<std::uint32_t>(mixed >> 32);
}

namespace {

// The distinct texts of a column, each with an id in order of first
// appearance. Open addressing over one flat array: a million lookups then
// cost no allocation each, and a short text is compared in its slot, without
// reading the pool.
class DistinctTexts {
 public:
  explicit DistinctTexts(const PinTable& table) : table_(table) {}

  std::uint32_t Id(TextRef ref) {
    if (2 * (texts_.size() + 1) > slots_.size()) Grow();
    const std::string_view text = Text(table_, ref);
    const std::uint64_t head = ShortTextKey(text);
    const std::uint32_t hash = HashOf(text, head);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.id == kFree) {
        slot = {static_cast<std::uint32_t>(texts_.size()), hash, head};
        texts_.push_back(ref);
        return slot.id;
      }
      if (slot.head == head && slot.hash == hash &&
          (text.size() <= kShortTextBytes || Text(table_, texts_[slot.id]) == text)) {
        return slot.id;
      }
    }
  }
  std::vector<TextRef> TakeTexts() { return std::move(texts_); }

 private:
  static constexpr std::uint32_t kFree = std::numeric_limits<std::uint32_t>::max();
  struct Slot {
    std::uint32_t id = kFree;
    std::uint32_t hash = 0;
    std::uint64_t head = 0;
  };

  static std::uint32_t HashOf(std::string_view text, std::uint64_t head) {
    std::uint64_t mixed = head;
    for (std::size_t at = kShortTextBytes; at < text.size(); at += 8) {
      const std::uint64_t word = LoadLowBytes(text.data() + at, text.size() - at);
      mixed = (mixed ^ word) * 0x9E3779B97F4A7C15u;
    }
    return static_cast<std::uint32_t>((mixed * 0xC2B2AE3D27D4EB4Fu) >> 32);
  }

  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(1024, 2 * slots_.size()));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id == kFree) continue;
      std::size_t at = slot.hash & mask;
      while (slots_[at].id != kFree) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }

  const PinTable& table_;
  std::vector<Slot> slots_;
  std::vector<TextRef> texts_;
};

// Numbers the texts of the records into `ids`.
void NumberTexts(const PinTable& table, RequiredColumn column, std::vector<std::uint32_t>& ids,
                 DistinctTexts& distinct) {
  const std::vector<PinRecord>& records = table.records;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Neighbours often share a text (a sheet's rows, a net's pins): no lookup then.
    if (i > 0 && Value(table, records[i], column) == Value(table, records[i - 1], column)) {
      ids[i] = ids[i - 1];
      continue;
    }
    ids[i] = distinct.Id(records[i].values[column]);
  }
}

}  // namespace

std::vector<std::uint32_t> TextIds(const PinTable& table, RequiredColumn column,
                                   std::vector<TextRef>& texts) {
  std::vector<std::uint32_t> ids(table.records.size());
  DistinctTexts distinct(table);
  NumberTexts(table, column, ids, distinct);
  texts = distinct.TakeTexts();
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
  // comparisons end there, without a miss. Only the longer keys are kept,
  // one after another in one block: with the texts as references, a run that
  // merges and orders a million lone sub-nets peaked at 157 MB so, not at
  // 180 MB (every key kept, at 64-bit places, and the texts as views).
  std::string long_keys;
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
      if (a.key_size != b.key_size) return a.key_size < b.key_size;
    } else if (const int order = key_of(a).compare(key_of(b)); order != 0) {
      return order < 0;
    }
    return text(a.text) < text(b.text);
  });
  std::vector<std::uint32_t> rank_of_text(texts.size());
  for (std::uint32_t k = 0; k < ranked.size(); ++k) rank_of_text[ranked[k].text] = k;
  std::vector<std::uint32_t> ranks = std::move(ids.ids);
  for (std::uint32_t& rank : ranks) rank = rank_of_text[rank];
  return ranks;
}
