#include "xref/join.h"

#include <algorithm>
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

// A token's entry or item: found ignoring case, then held to its spelling.
std::int64_t SpelledAs(const TextTable& folded, const TextTable& others, std::string_view text) {
  const TextTable::Spelled found = folded.FindSpelled(Folded(text));
  if (found.value < 0 || found.spelling == text) return found.value;
  return others.Find(text);
}

}  // namespace

std::uint32_t JoinedNets::ItemOf(std::string_view subnet) {
  const auto next = static_cast<std::uint32_t>(parents_.size());
  const TextTable::Spelled item = subnets_.InsertSpelled(Folded(subnet), subnet, next);
  if (item.value == next) {
    parents_.push_back(next);
  } else if (item.spelling != subnet) {
    other_subnet_spellings_.Insert(subnet, static_cast<std::uint32_t>(item.value));
  }
  return static_cast<std::uint32_t>(item.value);
}

// The row's sub-net joins its code's entry, or opens a new one at the end.
void JoinedNets::AddLink(const CodedRow& row, std::uint32_t index) {
  const std::uint32_t item = ItemOf(row.subnet);
  const auto next = static_cast<std::uint32_t>(links_.size());
  const TextTable::Spelled entry = codes_.InsertSpelled(Folded(row.code), row.code, next);
  const auto k = static_cast<std::uint32_t>(entry.value);
  if (k == next) {
    links_.push_back({index, false});
    entry_items_.push_back(item);
  } else if (entry.spelling != row.code) {
    other_code_spellings_.Insert(row.code, k);
  }
  row_nets_.push_back(k);
  if (entry_items_[k] == item) return;
  links_[k].several_subnets = true;
  Unite(parents_, entry_items_[k], item);
}

JoinedNets::JoinedNets(const CodedRows& rows) {
  // The slots of rows some places ahead are fetched early, so that their
  // misses overlap: at 1,000,000 pins the join took 0.16 s so instead of
  // 0.20 s (dense with codes), and 0.44 s instead of 0.57 s (a chain of codes).
  constexpr std::size_t kAhead = 8;
  row_nets_.reserve(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k + kAhead < rows.size()) {
      const CodedRow ahead = rows[k + kAhead];
      subnets_.Prefetch(Folded(ahead.subnet));
      codes_.Prefetch(Folded(ahead.code));
    }
    AddLink(rows[k], static_cast<std::uint32_t>(k));
  }
  // Nets numbered, and named, in the order of their first entries.
  std::vector<std::uint32_t> net_of_root(parents_.size(), kNone);
  entry_nets_.resize(links_.size());
  name_starts_.push_back(0);
  for (std::size_t k = 0; k < links_.size(); ++k) {
    std::uint32_t& net = net_of_root[Root(parents_, entry_items_[k])];
    if (net == kNone) {
      net = static_cast<std::uint32_t>(name_starts_.size() - 1);
      names_ += rows[links_[k].first_row].subnet;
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
}

std::string_view JoinedNets::NameOfCode(std::string_view code) const {
  const std::int64_t entry = SpelledAs(codes_, other_code_spellings_, code);
  return entry < 0 ? std::string_view() : NameOfNet(entry_nets_[entry]);
}

std::string_view JoinedNets::NameOfListed(std::string_view subnet) const {
  const std::int64_t item = SpelledAs(subnets_, other_subnet_spellings_, subnet);
  return item < 0 ? std::string_view() : NameOfNet(item_nets_[item]);
}
