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
  std::uint32_t Id(std::string_view text) {
    if (2 * (texts_.size() + 1) > slots_.size()) Grow();
    const std::uint64_t head = ShortTextKey(text);
    const std::uint32_t hash = HashOf(text, head);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.id == kFree) {
        slot = {static_cast<std::uint32_t>(texts_.size()), hash, head};
        texts_.push_back(text);
        return slot.id;
      }
      if (slot.head == head && slot.hash == hash &&
          (text.size() <= kShortTextBytes || texts_[slot.id] == text)) {
        return slot.id;
      }
    }
  }
  std::vector<std::string_view> TakeTexts() { return std::move(texts_); }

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

  std::vector<Slot> slots_;
  std::vector<std::string_view> texts_;
};

// Numbers the texts of the records into `ids`.
void NumberTexts(const PinTable& table, RequiredColumn column, std::vector<std::uint32_t>& ids,
                 DistinctTexts& distinct) {
  const std::vector<PinRecord>& records = table.records;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string_view text = Value(table, records[i], column);
    // Neighbours often share a text (a sheet's rows, a net's pins): no lookup then.
    if (i > 0 && text == Value(table, records[i - 1], column)) {
      ids[i] = ids[i - 1];
      continue;
    }
    ids[i] = distinct.Id(text);
  }
}

}  // namespace

std::vector<std::uint32_t> TextIds(const PinTable& table, RequiredColumn column,
                                   std::vector<std::string_view>& texts) {
  std::vector<std::uint32_t> ids(table.records.size());
  DistinctTexts distinct;
  NumberTexts(table, column, ids, distinct);
  texts = distinct.TakeTexts();
  return ids;
}

std::vector<std::uint32_t> TextRanks(const PinTable& table, RequiredColumn column,
                                     TextSortKey key) {
  ColumnTextIds ids;
  ids.ids = TextIds(table, column, ids.texts);
  return RanksOfIds(std::move(ids), key);
}

std::vector<std::uint32_t> RanksOfIds(ColumnTextIds ids, TextSortKey key) {
  const std::vector<std::string_view>& texts = ids.texts;
  // The keys one after another in one block, each led by its first sixteen
  // bytes as two numbers: most comparisons end there, without a miss.
  std::string keys;
  std::vector<std::size_t> key_start(texts.size() + 1);
  struct Ranked {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t text;
  };
  std::vector<Ranked> ranked(texts.size());
  for (std::size_t t = 0; t < texts.size(); ++t) {
    key_start[t] = keys.size();
    key(texts[t], keys);
    const std::string_view own = std::string_view(keys).substr(key_start[t]);
    ranked[t] = {ByteOrderHead(own),
                 ByteOrderHead(own.substr(std::min<std::size_t>(8, own.size()))),
                 static_cast<std::uint32_t>(t)};
  }
  key_start[texts.size()] = keys.size();
  const auto key_of = [&](std::uint32_t t) {
    return std::string_view(keys).substr(key_start[t], key_start[t + 1] - key_start[t]);
  };
  std::sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    const int order = key_of(a.text).compare(key_of(b.text));
    return order != 0 ? order < 0 : texts[a.text] < texts[b.text];
  });
  std::vector<std::uint32_t> rank_of_text(texts.size());
  for (std::uint32_t k = 0; k < ranked.size(); ++k) rank_of_text[ranked[k].text] = k;
  std::vector<std::uint32_t> ranks = std::move(ids.ids);
  for (std::uint32_t& rank : ranks) rank = rank_of_text[rank];
  return ranks;
}
