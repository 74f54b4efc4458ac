// Collecting and joining the link lists: the sub-nets of one code's rows, and
// sub-nets that a chain of codes links, form one joined net, whatever order
// the pin list's rows come in. A code and a sub-net are each one whole text:
// a comma in either is an ordinary character.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xref/link_table.h"

// Looks texts up by view, without a copy.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

// Code token (exact bytes) -> its entry in the link table.
using CodeMap = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;

class JoinedNets {
 public:
  // From the coded rows in file order. Codes and sub-nets are compared as the
  // link lists compare them, ignoring the case of ASCII letters. Each net is
  // named from its first entry: the sub-net that entry's first row carried.
  explicit JoinedNets(const std::vector<CodedRow>& rows);

  // The name of the net of a code token; empty when no row carried it.
  std::string_view NameOfCode(std::string_view code) const;

  // The name of the net of a sub-net token that some coded row carried byte
  // for byte; empty when none did.
  std::string_view NameOfListed(std::string_view subnet) const;

  const LinkTable& links() const { return links_; }

 private:
  int ItemOf(std::string_view subnet);
  void AddLink(const CodedRow& row);
  std::string_view NameOfNet(int net) const { return links_[net_entries_[net]].primary; }

  LinkTable links_;
  CodeMap code_map_;
  // Case-folded code -> its entry; case-folded sub-net -> its item.
  std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> entry_by_code_;
  std::unordered_map<std::string, int, TextHash, std::equal_to<>> item_ids_;
  std::vector<int> parents_;      // by item: union-find over the items
  std::vector<int> entry_items_;  // by entry: its first row's item
  std::vector<int> item_nets_;    // by item, once joined
  std::vector<int> entry_nets_;   // by entry, once joined
  std::vector<int> net_entries_;  // by net: its first entry
  std::vector<std::pair<std::string_view, std::uint32_t>> listed_rows_;  // while collecting
  ListingIndex listed_;                                                  // exact sub-net -> item
};
