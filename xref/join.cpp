#include "xref/join.h"

#include <algorithm>
#include <string>

#include "platform/background.h"
#include "platform/memory.h"
#include "xref/tokenize.h"

template <class Key>
std::size_t FoldedHash::operator()(const Key& key) const {
  return TextHash{}(FoldCase(texts.Of(key)));
}

template <class A, class B>
bool FoldedEqual::operator()(const A& a, const B& b) const {
  return EqualsIgnoringCase(texts.Of(a), texts.Of(b));
}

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

}  // namespace

JoinedNets::JoinedNets(CodedRows rows)
    : rows_(std::move(rows)),
      codes_(0, FoldedHash{{&rows_}}, FoldedEqual{{&rows_}}),
      subnets_(0, FoldedHash{{&rows_}}, FoldedEqual{{&rows_}}) {
  // Tables fuller than the library's default: they are most of a chain of
  // codes' memory (bench/run hostile, chain).
  codes_.max_load_factor(0.8f);
  subnets_.max_load_factor(0.8f);
  Join();
  Name();
  // What the tables freed as they grew is given back before loading adds
  // to the heap (bench/run hostile, chain, peak RSS).
  ReleaseFreeMemory();
}

// Numbers the rows' sub-nets (items) and codes (entries) in the order they
// first come, and unites the items of each entry's rows.
void JoinedNets::Join() {
  const auto count = static_cast<std::uint32_t>(rows_.size());
  // Where a row's text is another spelling of its first row's, the spelling is kept.
  auto number = [](RowTable& table, TextSet<>& others, std::uint64_t place, std::string_view text) {
    const auto [at, fresh] = table.try_emplace(place, static_cast<std::uint32_t>(table.size()));
    if (!fresh && text != table.key_eq().texts.Of(at->first)) others.insert(text);
    return at->second;
  };
  // The sub-nets on a second thread while the codes are numbered here: the
  // tables are apart, and each is most of the join's misses (bench/run
  // hostile, chain).
  Background<std::vector<std::uint32_t>> numbered_items([this, count, &number] {
    std::vector<std::uint32_t> items(count, kNone);
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::string_view subnet = rows_[k].subnet;
      if (TokenText(subnet).empty()) continue;
      items[k] = number(subnets_, other_subnet_spellings_, rows_.SubnetPlace(k), subnet);
    }
    return items;
  });
  row_nets_.resize(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    row_nets_[k] = number(codes_, other_code_spellings_, rows_.CodePlace(k), rows_[k].code);
  }
  const std::vector<std::uint32_t> row_items = numbered_items.Take();
  // Items and entries are numbered in the order they first come.
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t item = row_items[k];
    const std::uint32_t entry = row_nets_[k];
    if (item != kNone && item == parents_.size()) parents_.push_back(item);
    if (entry == links_.size()) {
      links_.push_back({k, false});
      entry_items_.push_back(kNone);
      entry_names_.push_back(kNone);
    }
    if (item == kNone) continue;
    if (entry_items_[entry] == kNone) {
      entry_items_[entry] = item;
      entry_names_[entry] = k;
    } else if (entry_items_[entry] != item) {
      links_[entry].several_subnets = true;
      Unite(parents_, entry_items_[entry], item);
    }
  }
}

// Nets numbered, and named, in the order of their first entries.
void JoinedNets::Name() {
  std::vector<std::uint32_t> net_of_root(parents_.size(), kNone);
  entry_nets_.assign(links_.size(), kNone);
  name_starts_.push_back(0);
  for (std::size_t k = 0; k < links_.size(); ++k) {
    if (entry_items_[k] == kNone) continue;
    std::uint32_t& net = net_of_root[Root(parents_, entry_items_[k])];
    if (net == kNone) {
      net = static_cast<std::uint32_t>(name_starts_.size() - 1);
      names_ += rows_[entry_names_[k]].subnet;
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
  entry_names_ = {};
}

std::uint32_t JoinedNets::Find(const RowTable& table, const TextSet<>& other_spellings,
                               std::string_view text) const {
  const auto at = table.find(text);
  if (at == table.end()) return kNone;
  if (table.key_eq().texts.Of(at->first) == text || other_spellings.contains(text))
    return at->second;
  return kNone;
}

std::string_view JoinedNets::NameOfCode(std::string_view code) const {
  const std::uint32_t entry = Find(codes_, other_code_spellings_, code);
  return entry == kNone ? std::string_view() : NameOfNet(entry_nets_[entry]);
}

std::string_view JoinedNets::NameOfListed(std::string_view subnet) const {
  const std::uint32_t item = Find(subnets_, other_subnet_spellings_, subnet);
  return item == kNone ? std::string_view() : NameOfNet(item_nets_[item]);
}
