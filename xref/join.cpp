#include "xref/join.h"

#include <algorithm>

#include "xref/tokenize.h"

namespace {

// The item's root, with paths halved as they are walked.
int Root(std::vector<int>& parents, int item) {
  while (parents[item] != item) {
    parents[item] = parents[parents[item]];
    item = parents[item];
  }
  return item;
}

// The smaller root stays: the net of an earlier item keeps its root.
void Unite(std::vector<int>& parents, int a, int b) {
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

}  // namespace

int JoinedNets::ItemOf(std::string_view subnet) {
  auto [it, added] = item_ids_.try_emplace(Folded(subnet), 0);
  if (added) {
    it->second = static_cast<int>(parents_.size());
    parents_.push_back(it->second);
  }
  return it->second;
}

// The row's sub-net joins its code's entry, or opens a new one at the end.
void JoinedNets::AddLink(const CodedRow& row) {
  const int item = ItemOf(row.subnet);
  listed_rows_.emplace_back(row.subnet, static_cast<std::uint32_t>(item));
  auto code = code_map_.find(std::string_view(row.code));
  if (code == code_map_.end()) {
    auto [entry, added] =
        entry_by_code_.try_emplace(Folded(row.code), static_cast<std::uint32_t>(links_.size()));
    if (added) {
      links_.push_back({row.code, row.subnet, row.page, row.in_header});
      entry_items_.push_back(item);
    }
    code = code_map_.emplace(row.code, entry->second).first;
  }
  const std::uint32_t k = code->second;
  if (entry_items_[k] == item) return;
  links_[k].several_subnets = true;
  Unite(parents_, entry_items_[k], item);
}

JoinedNets::JoinedNets(const std::vector<CodedRow>& rows) : listed_({}) {
  listed_rows_.reserve(rows.size());
  for (const CodedRow& row : rows) AddLink(row);
  // Nets numbered, and named, in the order of their first entries.
  std::vector<int> net_of_root(parents_.size(), -1);
  entry_nets_.resize(links_.size());
  for (std::size_t k = 0; k < links_.size(); ++k) {
    int& net = net_of_root[Root(parents_, entry_items_[k])];
    if (net < 0) {
      net = static_cast<int>(net_entries_.size());
      net_entries_.push_back(static_cast<int>(k));
    }
    entry_nets_[k] = net;
  }
  item_nets_.resize(parents_.size());
  for (std::size_t i = 0; i < parents_.size(); ++i) {
    item_nets_[i] = net_of_root[Root(parents_, static_cast<int>(i))];
  }
  listed_ = ListingIndex(listed_rows_);
  listed_rows_ = {};
}

std::string_view JoinedNets::NameOfCode(std::string_view code) const {
  auto it = code_map_.find(code);
  return it == code_map_.end() ? std::string_view() : NameOfNet(entry_nets_[it->second]);
}

std::string_view JoinedNets::NameOfListed(std::string_view subnet) const {
  const std::int64_t item = listed_.Find(subnet);
  return item < 0 ? std::string_view() : NameOfNet(item_nets_[item]);
}
