// Collecting and joining the link lists: the sub-nets of one code's rows, and
// sub-nets that a chain of codes links, form one joined net, whatever order
// the pin list's rows come in. A code and a sub-net are each one whole text:
// a comma in either is an ordinary character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xref/link_table.h"
#include "xref/text_table.h"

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
  std::uint32_t ItemOf(std::string_view subnet);
  void AddLink(const CodedRow& row);
  std::string_view NameOfNet(std::uint32_t net) const { return links_[net_entries_[net]].primary; }

  LinkTable links_;
  // Each code and sub-net case-folded -> its entry and its item: one table
  // each, so that a text met first costs one lookup. An entry and an item
  // keep their first spelling, and the other spellings rows carried go to
  // tables of their own, which real lists hardly fill: a token is named only
  // where a coded row carried it byte for byte.
  TextTable codes_;
  TextTable other_code_spellings_;
  TextTable subnets_;
  TextTable other_subnet_spellings_;
  std::string spellings_;                   // each item's first spelling, in item order
  std::vector<std::size_t> spelling_ends_;  // by item: where its spelling ends
  std::vector<std::uint32_t> parents_;      // by item: union-find over the items
  std::vector<std::uint32_t> entry_items_;  // by entry: its first row's item
  std::vector<std::uint32_t> item_nets_;    // by item, once joined
  std::vector<std::uint32_t> entry_nets_;   // by entry, once joined
  std::vector<std::uint32_t> net_entries_;  // by net: its first entry
};
