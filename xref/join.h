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
  explicit JoinedNets(const CodedRows& rows);

  // The name of the net of a code token; empty when no row carried it.
  std::string_view NameOfCode(std::string_view code) const;

  // The name of the net of a sub-net token that some coded row carried byte
  // for byte; empty when none did.
  std::string_view NameOfListed(std::string_view subnet) const;

  // The name of the net of coded row `row`'s code, found as the rows were
  // joined: loading names the coded rows without looking their codes up.
  std::string_view NameOfRow(std::size_t row) const { return NameOfNet(row_nets_[row]); }

  const LinkTable& links() const { return links_; }

 private:
  std::uint32_t ItemOf(std::string_view subnet);
  void AddLink(const CodedRow& row, std::uint32_t index);
  std::string_view NameOfNet(std::uint32_t net) const {
    return std::string_view(names_).substr(name_starts_[net],
                                           name_starts_[net + 1] - name_starts_[net]);
  }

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
  std::vector<std::uint32_t> parents_;      // by item: union-find over the items
  std::vector<std::uint32_t> entry_items_;  // by entry: its first row's item
  std::vector<std::uint32_t> item_nets_;    // by item, once joined
  std::vector<std::uint32_t> entry_nets_;   // by entry, once joined
  std::vector<std::uint32_t> row_nets_;     // by coded row: its code's entry, then net
  std::string names_;                       // each net's name, in net order
  std::vector<std::size_t> name_starts_;    // by net, and one past the last
};
