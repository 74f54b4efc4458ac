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

}  // namespace

std::uint32_t JoinedNets::ItemOf(std::string_view subnet) {
  if (const std::int64_t item = subnets_.Find(subnet); item >= 0) {
    return static_cast<std::uint32_t>(item);
  }
  const auto next = static_cast<std::uint32_t>(parents_.size());
  const std::uint32_t item = folded_subnets_.Insert(Folded(subnet), next);
  if (item == next) parents_.push_back(item);
  subnets_.Insert(subnet, item);
  return item;
}

// The row's sub-net joins its code's entry, or opens a new one at the end.
void JoinedNets::AddLink(const CodedRow& row) {
  const std::uint32_t item = ItemOf(row.subnet);
  std::uint32_t k = kNone;
  if (const std::int64_t entry = codes_.Find(row.code); entry >= 0) {
    k = static_cast<std::uint32_t>(entry);
  } else {
    const auto next = static_cast<std::uint32_t>(links_.size());
    k = folded_codes_.Insert(Folded(row.code), next);
    if (k == next) {
      links_.push_back({row.code, row.subnet, row.page, row.in_header});
      entry_items_.push_back(item);
    }
    codes_.Insert(row.code, k);
  }
  if (entry_items_[k] == item) return;
  links_[k].several_subnets = true;
  Unite(parents_, entry_items_[k], item);
}

JoinedNets::JoinedNets(const std::vector<CodedRow>& rows) {
  for (const CodedRow& row : rows) AddLink(row);
  // Nets numbered, and named, in the order of their first entries.
  std::vector<std::uint32_t> net_of_root(parents_.size(), kNone);
  entry_nets_.resize(links_.size());
  for (std::size_t k = 0; k < links_.size(); ++k) {
    std::uint32_t& net = net_of_root[Root(parents_, entry_items_[k])];
    if (net == kNone) {
      net = static_cast<std::uint32_t>(net_entries_.size());
      net_entries_.push_back(static_cast<std::uint32_t>(k));
    }
    entry_nets_[k] = net;
  }
  item_nets_.resize(parents_.size());
  for (std::size_t i = 0; i < parents_.size(); ++i) {
    item_nets_[i] = net_of_root[Root(parents_, static_cast<std::uint32_t>(i))];
  }
  parents_ = {};
}

std::string_view JoinedNets::NameOfCode(std::string_view code) const {
  const std::int64_t entry = codes_.Find(code);
  return entry < 0 ? std::string_view() : NameOfNet(entry_nets_[entry]);
}

std::string_view JoinedNets::NameOfListed(std::string_view subnet) const {
  const std::int64_t item = subnets_.Find(subnet);
  return item < 0 ? std::string_view() : NameOfNet(item_nets_[item]);
}
