#include "xref/join.h"

#include <algorithm>
#include <array>
#include <string>

#include "xref/tokenize.h"

namespace {

// The item's root, with paths halved as they are walked.
std::uint32_t Root(std::vector<std::uint32_t>& parents, std::uint32_t item) {
  while (parents[item] != item) {
    parents[item] = parents[parents[item]];
    item = parents[item];
  }
  return item;
}

// The smaller root stays: the net of an earlier item keeps its root.
void Unite(std::vector<std::uint32_t>& parents, std::uint32_t a, std::uint32_t b) {
  a = Root(parents, a);
  b = Root(parents, b);
  if (a != b) parents[std::max(a, b)] = std::min(a, b);
}

// Folding walks the characters: a text without capital letters skips it.
std::string Folded(std::string_view text) {
  for (char byte : text) {
    if (byte >= 'A' && byte <= 'Z') return FoldCase(text);
  }
  return std::string(text);
}

constexpr std::uint32_t kNone = UINT32_MAX;

// Whether a row's `text`, entered under the number of `first`, is that
// text: the same bytes, or another spelling of it, which `others` then
// holds. False where two texts shared a hash.
bool SameText(std::string_view text, std::string_view first, TextTable& others,
              std::uint32_t number) {
  if (text == first) return true;
  if (!EqualsIgnoringCase(text, first)) return false;
  others.Insert(text, number);
  return true;
}

}  // namespace

JoinedNets::JoinedNets(CodedRows rows, TextHash hash) : rows_(std::move(rows)), hash_(hash) {
  while (!Join()) {
    Clear();
    ++seed_;
  }
  Name();
}

// Numbers the rows' sub-nets (items) and codes (entries) in the order they
// first come, and unites the items of each entry's rows; then every row is
// held to the first rows of its item and its entry. False, and the rows to
// be joined again, where two texts shared a hash.
bool JoinedNets::Join() {
  // Each column in a pass of its own, so that one table at a time is in the
  // caches: a chain of codes of 1,000,000 rows joined in 0.124 s so instead
  // of 0.191 s in one pass. The hashes of rows some places ahead, their slots
  // fetched early so that their misses overlap: 0.13 s instead of 0.23 s
  // (dense with codes 0.074 s instead of 0.095 s).
  constexpr std::size_t kAhead = 8;
  const std::size_t count = rows_.size();
  auto number = [&](HashIndex& index, bool code, auto&& numbered) {
    std::array<std::uint64_t, kAhead> ahead;  // by row, round the ring
    auto fetch = [&](std::size_t k) {
      const CodedRow row = rows_[k];
      ahead[k % kAhead] = hash_(Folded(code ? row.code : row.subnet), seed_);
      index.Prefetch(ahead[k % kAhead]);
    };
    for (std::size_t k = 0; k < std::min(kAhead, count); ++k) fetch(k);
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint64_t hash = ahead[k % kAhead];
      if (k + kAhead < count) fetch(k + kAhead);
      numbered(static_cast<std::uint32_t>(k), hash);
    }
  };
  std::vector<std::uint32_t> row_items;  // by coded row
  row_items.reserve(count);
  number(subnets_, false, [&](std::uint32_t row, std::uint64_t hash) {
    const auto next = static_cast<std::uint32_t>(item_rows_.size());
    const std::uint32_t item = subnets_.Insert(hash, next);
    if (item == next) {
      item_rows_.push_back(row);
      parents_.push_back(item);
    }
    row_items.push_back(item);
  });
  row_nets_.reserve(count);
  number(codes_, true, [&](std::uint32_t row, std::uint64_t hash) {
    const auto next = static_cast<std::uint32_t>(links_.size());
    const std::uint32_t entry = codes_.Insert(hash, next);
    if (entry == next) {
      links_.push_back({row, false});
      entry_items_.push_back(row_items[row]);
    }
    row_nets_.push_back(entry);
  });
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t entry = row_nets_[k];
    if (entry_items_[entry] == row_items[k]) continue;
    links_[entry].several_subnets = true;
    Unite(parents_, entry_items_[entry], row_items[k]);
  }
  // The first rows of rows ahead are fetched early too, in two steps: a
  // chain's join 0.21 s so instead of 0.275 s.
  auto first_rows = [&](std::size_t k) {
    return std::array<std::uint32_t, 2>{item_rows_[row_items[k]], links_[row_nets_[k]].first_row};
  };
  for (std::size_t k = 0; k < count; ++k) {
    if (k + 2 * kAhead < count) {
      for (std::uint32_t first : first_rows(k + 2 * kAhead)) rows_.Prefetch(first);
    }
    if (k + kAhead < count) {
      for (std::uint32_t first : first_rows(k + kAhead)) rows_.PrefetchTexts(first);
    }
    const CodedRow row = rows_[k];
    if (!SameText(row.subnet, FirstText(false, row_items[k]), other_subnet_spellings_,
                  row_items[k]) ||
        !SameText(row.code, FirstText(true, row_nets_[k]), other_code_spellings_, row_nets_[k])) {
      return false;
    }
  }
  return true;
}

void JoinedNets::Clear() {
  links_.clear();
  codes_ = {};
  other_code_spellings_ = {};
  subnets_ = {};
  other_subnet_spellings_ = {};
  item_rows_.clear();
  parents_.clear();
  entry_items_.clear();
  row_nets_.clear();
}

// Nets numbered, and named, in the order of their first entries.
void JoinedNets::Name() {
  std::vector<std::uint32_t> net_of_root(parents_.size(), kNone);
  entry_nets_.resize(links_.size());
  name_starts_.push_back(0);
  for (std::size_t k = 0; k < links_.size(); ++k) {
    std::uint32_t& net = net_of_root[Root(parents_, entry_items_[k])];
    if (net == kNone) {
      net = static_cast<std::uint32_t>(name_starts_.size() - 1);
      names_ += rows_[links_[k].first_row].subnet;
      name_starts_.push_back(names_.size());
    }
    entry_nets_[k] = net;
  }
  for (std::uint32_t& net : row_nets_) net = entry_nets_[net];
  item_nets_.resize(parents_.size());
  for (std::size_t i = 0; i < parents_.size(); ++i) {
    item_nets_[i] = net_of_root[Root(parents_, static_cast<std::uint32_t>(i))];
  }
  parents_ = {};
  entry_items_ = {};
}

std::int64_t JoinedNets::Find(const HashIndex& folded, const TextTable& others, bool code,
                              std::string_view text) const {
  if (folded.size() == 0) return -1;  // a list without codes folds and hashes nothing
  return Held(folded.Find(hash_(Folded(text), seed_)), others, code, text);
}

std::int64_t JoinedNets::Held(std::uint32_t number, const TextTable& others, bool code,
                              std::string_view text) const {
  if (number == HashIndex::kNone) return -1;
  if (FirstText(code, number) == text) return number;
  // Another spelling a row carried; a text that only shares a listed one's
  // hash is not among them.
  return others.Find(text);
}

std::string_view JoinedNets::NameOfCode(std::string_view code) const {
  const std::int64_t entry = Find(codes_, other_code_spellings_, true, code);
  return entry < 0 ? std::string_view() : NameOfNet(entry_nets_[entry]);
}

std::string_view JoinedNets::NameOfListed(std::string_view subnet) const {
  const std::int64_t item = Find(subnets_, other_subnet_spellings_, false, subnet);
  return item < 0 ? std::string_view() : NameOfNet(item_nets_[item]);
}

void JoinedNets::NamesOfListed(std::span<const std::string_view> subnets,
                               std::span<std::string_view> names) const {
  // Step by step over all of them, each step fetching what the next needs:
  // the slot, then the item's first row, then its text.
  if (subnets_.size() == 0) {
    std::fill(names.begin(), names.end(), std::string_view());
    return;
  }
  std::vector<std::uint64_t> hashes(subnets.size());
  for (std::size_t i = 0; i < subnets.size(); ++i) {
    hashes[i] = hash_(Folded(subnets[i]), seed_);
    subnets_.Prefetch(hashes[i]);
  }
  std::vector<std::uint32_t> items(subnets.size());
  for (std::size_t i = 0; i < subnets.size(); ++i) {
    items[i] = subnets_.Find(hashes[i]);
    if (items[i] == HashIndex::kNone) continue;
    __builtin_prefetch(&item_rows_[items[i]]);
    __builtin_prefetch(&item_nets_[items[i]]);
  }
  for (std::uint32_t item : items) {
    if (item != HashIndex::kNone) rows_.Prefetch(item_rows_[item]);
  }
  for (std::uint32_t item : items) {
    if (item != HashIndex::kNone) rows_.PrefetchTexts(item_rows_[item]);
  }
  for (std::size_t i = 0; i < subnets.size(); ++i) {
    const std::int64_t item = Held(items[i], other_subnet_spellings_, false, subnets[i]);
    names[i] = item < 0 ? std::string_view() : NameOfNet(item_nets_[item]);
  }
}
