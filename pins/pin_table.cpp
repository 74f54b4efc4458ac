#include "pins/pin_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <numeric>
#include <utility>

#include "platform/background.h"
#include "platform/large_pages.h"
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
  if (table.pool.capacity() < needed) {
    // Grown here rather than by the append, so that a large pool gets large pages.
    ReserveLarge(table.pool, std::max(2 * table.pool.capacity(), needed));
  }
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
  if (table.pool.capacity() < needed) {
    ReserveLarge(table.pool, std::max(2 * table.pool.capacity(), needed));
  }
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

bool ContinuesNet(const PinTable& table, std::size_t k) {
  if (k == 0) return false;
  const std::vector<PinRecord>& records = table.records;
  const std::vector<std::uint32_t>& ranks = table.subnet_ranks;
  if (ranks.size() == records.size()) return ranks[k] == ranks[k - 1] && ranks[k] != kNoNetRank;
  const PinRecord& record = RecordAt(table, k);
  return !IsAbsent(record.values[SUBNET]) &&
         Value(table, record, SUBNET) == Value(table, RecordAt(table, k - 1), SUBNET);
}

bool RepeatsPin(const PinTable& table, std::size_t k) {
  const std::vector<std::uint32_t>& hashes = table.pin_hashes;
  if (hashes.size() == table.records.size() && hashes[k] != hashes[k - 1]) return false;
  return IsOnePin(table, RecordAt(table, k - 1), RecordAt(table, k));
}

std::uint32_t PinHash(const PinTable& table, const PinRecord& record) {
  const std::uint64_t mixed = TailOf(Value(table, record, SYMHANDLE)) * 0x9E3779B97F4A7C15ULL +
                              TailOf(Value(table, record, PINNO)) * 0xC2B2AE3D27D4EB4FULL;
  return static_cast<std::uint32_t>(mixed >> 32);
}

void FreePins(PinTable& table) { table = PinTable{}; }

namespace {

// A text's first seven bytes and its length (up to 255) in one number:
// texts of up to seven bytes are equal exactly where these are.
std::uint64_t HeadOf(std::string_view text) {
  std::uint64_t head = 0;
  if (!text.empty()) std::memcpy(&head, text.data(), std::min<std::size_t>(text.size(), 7));
  return head << 8 | std::min<std::size_t>(text.size(), 0xFF);
}

constexpr std::size_t kHeadBytes = 7;

// A text's hash, from its head and its later words.
std::uint32_t HashOf(std::string_view text, std::uint64_t head) {
  std::uint64_t mixed = head;
  for (std::size_t at = kHeadBytes; at < text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, std::min<std::size_t>(8, text.size() - at));
    mixed = (mixed ^ word) * 0x9E3779B97F4A7C15u;
  }
  return static_cast<std::uint32_t>((mixed * 0xC2B2AE3D27D4EB4Fu) >> 32);
}

// A record's text of the column as the numbering compares it.
struct KeyedText {
  std::uint64_t head;
  std::uint32_t hash;
  std::uint32_t record;
};

// The distinct texts of some records, numbered in the order they come.
// Open addressing over one flat array: a million lookups then cost no
// allocation each, and a short text is compared in its slot, without reading
// the pool; a longer one is read where head and hash agree.
class DistinctTexts {
 public:
  DistinctTexts(const PinTable& table, RequiredColumn column) : table_(table), column_(column) {}

  std::uint32_t Id(const KeyedText& text) {
    if (2 * (firsts_.size() + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = text.hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.id == kFree) {
        slot = {static_cast<std::uint32_t>(firsts_.size()), text.hash, text.head};
        firsts_.push_back(text.record);
        return slot.id;
      }
      if (slot.head == text.head && slot.hash == text.hash &&
          ((text.head & 0xFF) <= kHeadBytes || TextOf(firsts_[slot.id]) == TextOf(text.record))) {
        return slot.id;
      }
    }
  }
  std::size_t count() const { return firsts_.size(); }
  // Each id's text.
  void AppendTexts(std::vector<std::string_view>& texts) const {
    for (std::uint32_t record : firsts_) texts.push_back(TextOf(record));
  }
  // Forgets every text; room for `expected` is made at once.
  void Clear(std::size_t expected) {
    firsts_.clear();
    std::size_t size = 1024;
    while (size < 2 * expected) size *= 2;
    slots_.assign(size, Slot{});
  }

 private:
  static constexpr std::uint32_t kFree = std::numeric_limits<std::uint32_t>::max();
  struct Slot {
    std::uint32_t id = kFree;
    std::uint32_t hash = 0;
    std::uint64_t head = 0;
  };

  std::string_view TextOf(std::uint32_t record) const {
    return Value(table_, table_.records[record], column_);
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
  RequiredColumn column_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> firsts_;  // per id, its first record
};

KeyedText KeyedTextOf(const PinTable& table, RequiredColumn column, std::size_t record) {
  const std::string_view text = Value(table, table.records[record], column);
  const std::uint64_t head = HeadOf(text);
  return {head, HashOf(text, head), static_cast<std::uint32_t>(record)};
}

// The records a column is sampled on, and the distinct texts among them
// beyond which its table would outgrow the caches.
constexpr std::size_t kSampleRecords = std::size_t{1} << 16;
constexpr std::size_t kFewTexts = std::size_t{1} << 12;

// Numbers a column of many distinct texts in parts of their hashes, each
// part's table small enough for the caches, where one table for all would
// miss at nearly every record. The parts are numbered on two threads.
std::vector<std::uint32_t> TextIdsInParts(const PinTable& table, RequiredColumn column,
                                          std::vector<std::string_view>& texts) {
  const std::size_t count = table.records.size();
  constexpr int kPartBits = 8;
  constexpr std::size_t kParts = std::size_t{1} << kPartBits;
  auto part_of = [](const KeyedText& text) { return text.hash >> (32 - kPartBits); };

  // Every record's text keyed, then the keys laid out part by part, in
  // record order within each.
  std::vector<KeyedText> keyed(count);
  ForBothHalves(count, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) keyed[i] = KeyedTextOf(table, column, i);
  });
  std::vector<std::size_t> starts(kParts + 1, 0);
  for (const KeyedText& text : keyed) ++starts[part_of(text) + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  std::vector<KeyedText> parted(count);
  {
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (const KeyedText& text : keyed) parted[next[part_of(text)]++] = text;
  }
  keyed = std::vector<KeyedText>();

  // Each part numbered from 0; its ids then follow the parts before it.
  std::vector<std::uint32_t> ids(count);
  std::vector<std::vector<std::string_view>> part_texts(kParts);
  ForBothHalves(kParts, [&](std::size_t first, std::size_t last) {
    DistinctTexts distinct(table, column);
    for (std::size_t p = first; p < last; ++p) {
      distinct.Clear(starts[p + 1] - starts[p]);
      for (std::size_t k = starts[p]; k < starts[p + 1]; ++k) {
        ids[parted[k].record] = distinct.Id(parted[k]);
      }
      distinct.AppendTexts(part_texts[p]);
    }
  });
  texts.clear();
  std::vector<std::uint32_t> base(kParts);
  for (std::size_t p = 0; p < kParts; ++p) {
    base[p] = static_cast<std::uint32_t>(texts.size());
    texts.insert(texts.end(), part_texts[p].begin(), part_texts[p].end());
  }
  for (std::size_t p = 0; p < kParts; ++p) {
    if (base[p] == 0) continue;
    for (std::size_t k = starts[p]; k < starts[p + 1]; ++k) ids[parted[k].record] += base[p];
  }
  return ids;
}

}  // namespace

std::vector<std::uint32_t> TextIds(const PinTable& table, RequiredColumn column,
                                   std::vector<std::string_view>& texts) {
  const std::size_t count = table.records.size();
  std::vector<std::uint32_t> ids(count);
  DistinctTexts distinct(table, column);
  distinct.Clear(kFewTexts);
  for (std::size_t i = 0; i < count; ++i) {
    // Neighbours often share a text (a sheet's rows, a net's pins): no lookup then.
    if (i > 0 && table.records[i].values[column].at == table.records[i - 1].values[column].at) {
      ids[i] = ids[i - 1];
      continue;
    }
    ids[i] = distinct.Id(KeyedTextOf(table, column, i));
    if (i == kSampleRecords && distinct.count() > kFewTexts) {
      return TextIdsInParts(table, column, texts);
    }
  }
  texts.clear();
  distinct.AppendTexts(texts);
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
    // The texts lie anywhere in the pool: those some ids ahead are fetched early.
    constexpr std::size_t kAhead = 8;
    if (t + kAhead < texts.size()) __builtin_prefetch(texts[t + kAhead].data());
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
