#include "xref/join.h"

#include <algorithm>
#include <utility>

#include "xref/tokenize.h"

namespace {

// Union-find over item ids, with paths halved as they are walked.
class Forest {
 public:
  int Add() {
    parent_.push_back(static_cast<int>(parent_.size()));
    return parent_.back();
  }
  int Root(int item) {
    while (parent_[item] != item) {
      parent_[item] = parent_[parent_[item]];
      item = parent_[item];
    }
    return item;
  }
  // The smaller root stays: the net of an earlier item keeps its root.
  void Unite(int a, int b) {
    a = Root(a);
    b = Root(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }
  std::size_t size() const { return parent_.size(); }

 private:
  std::vector<int> parent_;
};

}  // namespace

JoinedNets::JoinedNets(const LinkTable& collected, const OpeningSubnets& opening)
    : listed_(collected) {
  Forest forest;
  item_ids_.reserve(2 * collected.size());
  auto id_of = [&](std::string& item) {
    for (char& byte : item) {
      if (byte >= 'A' && byte <= 'Z') {
        item = FoldCase(item);  // letters to fold: only then walk the characters
        break;
      }
    }
    auto [it, added] = item_ids_.try_emplace(std::move(item), 0);
    if (added) it->second = forest.Add();
    return it->second;
  };
  std::vector<int> entry_items(collected.size(), -1);  // the first item after the code
  std::vector<std::string> items;
  for (std::size_t k = 0; k < collected.size(); ++k) {
    const std::size_t count = SplitCommaList(collected[k], items);
    if (count < 2) continue;
    entry_items[k] = id_of(items[1]);
    for (std::size_t m = 2; m < count; ++m) forest.Unite(entry_items[k], id_of(items[m]));
  }
  // Nets numbered, and named, in the order of their first entries.
  std::vector<int> net_of_root(forest.size(), -1);
  entry_nets_.assign(collected.size(), -1);
  for (std::size_t k = 0; k < collected.size(); ++k) {
    if (entry_items[k] < 0) continue;
    int& net = net_of_root[forest.Root(entry_items[k])];
    if (net < 0) {
      net = static_cast<int>(names_.size());
      // The sub-net as a whole token, even where a comma split it in the entry.
      if (k < opening.size()) {
        names_.push_back(opening[k]);
      } else {
        SplitCommaList(collected[k], items);
        names_.push_back(std::move(items[1]));
      }
    }
    entry_nets_[k] = net;
  }
  nets_.resize(forest.size());
  for (std::size_t i = 0; i < forest.size(); ++i) {
    nets_[i] = net_of_root[forest.Root(static_cast<int>(i))];
  }
}

std::string_view JoinedNets::NameOfCode(std::string_view first_subnet) const {
  // The code's first sub-net is listed in its entry; where a comma split it,
  // its first piece is. Most hold no comma byte, and then no comma at all.
  std::string_view first = Trim(first_subnet);
  if (first.find(',') != std::string_view::npos) {
    thread_local std::vector<std::string> pieces;  // kept: asked once per code
    if (SplitCommaList(first_subnet, pieces) == 0) return {};
    first = pieces[0];
  }
  if (first.empty()) return {};
  auto it = item_ids_.find(FoldCase(first));
  return it == item_ids_.end() ? std::string_view() : names_[nets_[it->second]];
}

std::string_view JoinedNets::NameOfListed(std::string_view subnet) const {
  const std::ptrdiff_t entry = listed_.Find(subnet);
  if (entry < 0 || entry_nets_[entry] < 0) return {};
  return names_[entry_nets_[entry]];
}

void NameJoinedCodes(const JoinedNets& nets, CodeMap& code_map) {
  for (auto& [code, subnet] : code_map) {
    const std::string_view name = nets.NameOfCode(subnet);
    if (!name.empty()) subnet = std::string(name);
  }
}
