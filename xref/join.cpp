#include "xref/join.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/large_pages.h"
#include "xref/tokenize.h"

namespace {

constexpr int kUnsettled = -1;  // never rewritten: still in its collected form

struct Entry {
  std::vector<std::string> items;  // current items: code, primary, other sub-nets
  std::vector<int> keys;           // case-folded item ids, for items 1 on
  bool rewritable = false;         // its code is a key of the map
  int state = kUnsettled;          // else the id of the primary it was rewritten to
};

// Entries that list one case-folded sub-net after their code, grouped by their
// state: a round skips a whole group already rewritten to its primary.
struct Group {
  int state;
  std::pmr::set<int> entries;
};

// The joining's many small nodes, taken from one block in large pages and
// given back all at once: node by node from the heap, they cost a page fault
// every few dozen.
class JoinMemory {
 public:
  explicit JoinMemory(const LinkTable& table)
      : bytes_(kBytesPerItem * CountItems(table) + kSpareBytes),
        block_(new std::byte[bytes_]),
        resource_(block_.get(), bytes_) {
    PreferLargePages(block_.get(), bytes_);
  }
  std::pmr::memory_resource* resource() { return &resource_; }

 private:
  // About what a listed sub-net takes: its key, its group and its place in it.
  static constexpr std::size_t kBytesPerItem = 256;
  static constexpr std::size_t kSpareBytes = 64 * 1024;

  static std::size_t CountItems(const LinkTable& table) {
    std::size_t items = 0;
    for (const LinkEntry& entry : table) items += std::count(entry.begin(), entry.end(), ',');
    return items;
  }

  std::size_t bytes_;
  std::unique_ptr<std::byte[]> block_;  // left as it is: untouched pages cost nothing
  std::pmr::monotonic_buffer_resource resource_;
};

class Joiner {
 public:
  Joiner(LinkTable& table, CodeMap& code_map)
      : table_(table),
        code_map_(code_map),
        memory_(table),
        key_ids_(memory_.resource()),
        groups_(memory_.resource()),
        value_ids_(memory_.resource()) {}

  void Run() {
    Load();
    std::vector<int> targets;
    std::vector<int> round_keys;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
      const Entry& source = entries_[i];
      if (source.items.size() < 2) continue;
      const std::string primary = source.items[1];
      const int state = ValueId(primary);
      round_keys.clear();
      for (std::size_t j = 1; j < source.items.size(); ++j) {
        int key = source.rewritable ? source.keys[j - 1] : FindKey(source.items[j]);
        if (key >= 0) round_keys.push_back(key);
      }
      std::sort(round_keys.begin(), round_keys.end());
      round_keys.erase(std::unique(round_keys.begin(), round_keys.end()), round_keys.end());
      targets.clear();
      for (int key : round_keys) {
        for (const Group& group : groups_[key]) {
          // Rewriting them again would change neither text nor map.
          if (group.state == state) continue;
          targets.insert(targets.end(), group.entries.upper_bound(i), group.entries.end());
        }
      }
      std::sort(targets.begin(), targets.end());
      targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
      for (int k : targets) Settle(k, primary, state);
    }
    Store();
  }

 private:
  void Load() {
    entries_.resize(table_.size());
    // Most entries list a code and two sub-nets: room for those up front
    // spares the maps growing, and their nodes moving, entry by entry.
    key_ids_.reserve(2 * table_.size());
    value_ids_.reserve(table_.size());
    groups_.reserve(2 * table_.size());
    for (std::size_t k = 0; k < table_.size(); ++k) {
      Entry& entry = entries_[k];
      SplitCommaList(table_[k], entry.items);
      entry.rewritable = entry.items.size() >= 2 && code_map_.count(entry.items[0]) > 0;
      if (!entry.rewritable) continue;
      for (std::size_t m = 1; m < entry.items.size(); ++m) {
        entry.keys.push_back(InternKey(entry.items[m]));
        Join(entry.keys.back(), kUnsettled, static_cast<int>(k));
      }
    }
  }

  void Settle(int k, const std::string& primary, int state) {
    Entry& entry = entries_[k];
    for (int key : entry.keys) Leave(key, entry.state, k);
    entry.items[1] = primary;
    entry.keys[0] = InternKey(primary);
    entry.state = state;
    for (int key : entry.keys) Join(key, state, k);
    code_map_[entry.items[0]] = primary;
  }

  void Store() {
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      const Entry& entry = entries_[k];
      if (entry.state == kUnsettled) continue;
      LinkEntry text = entry.items[0];
      for (std::size_t m = 1; m < entry.items.size(); ++m) {
        text += ',';
        text += entry.items[m];
      }
      table_[k] = std::move(text);
    }
  }

  int InternKey(const std::string& item) {
    auto [it, added] = key_ids_.try_emplace(FoldCase(item), static_cast<int>(groups_.size()));
    if (added) groups_.emplace_back();
    return it->second;
  }

  int FindKey(const std::string& item) const {
    auto it = key_ids_.find(FoldCase(item));
    return it == key_ids_.end() ? -1 : it->second;
  }

  int ValueId(const std::string& primary) {
    return value_ids_.try_emplace(primary, static_cast<int>(value_ids_.size())).first->second;
  }

  void Join(int key, int state, int k) {
    std::pmr::vector<Group>& groups = groups_[key];
    auto it = std::find_if(groups.begin(), groups.end(),
                           [state](const Group& group) { return group.state == state; });
    if (it == groups.end()) {
      it = groups.insert(groups.end(), Group{state, std::pmr::set<int>(groups.get_allocator())});
    }
    it->entries.insert(k);
  }

  void Leave(int key, int state, int k) {
    std::pmr::vector<Group>& groups = groups_[key];
    auto it = std::find_if(groups.begin(), groups.end(),
                           [state](const Group& group) { return group.state == state; });
    if (it == groups.end()) return;
    it->entries.erase(k);
    if (it->entries.empty()) groups.erase(it);
  }

  LinkTable& table_;
  CodeMap& code_map_;
  JoinMemory memory_;  // before the tables it holds
  std::vector<Entry> entries_;
  std::pmr::unordered_map<std::string, int> key_ids_;    // case-folded sub-net -> key id
  std::pmr::vector<std::pmr::vector<Group>> groups_;     // by key id
  std::pmr::unordered_map<std::string, int> value_ids_;  // exact primary -> state id
};

}  // namespace

void JoinLinkEntries(LinkTable& table, CodeMap& code_map) { Joiner(table, code_map).Run(); }
