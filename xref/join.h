// Collecting and joining the link lists: the sub-nets of one code's rows, and
// sub-nets that a chain of codes links, form one joined net, whatever order
// the pin list's rows come in. A code and a sub-net are each one whole text:
// a comma in either is an ordinary character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "xref/hash_index.h"
#include "xref/link_table.h"
#include "xref/text_table.h"

// What a text is hashed with: SeededHash, or a weaker one in tests.
using TextHash = std::uint64_t (*)(std::string_view text, std::uint64_t seed);

class JoinedNets {
 public:
  // From the coded rows in file order, which it keeps. Codes and sub-nets are
  // compared as the link lists compare them, ignoring the case of ASCII
  // letters. Each net is named from its first entry: the sub-net that
  // entry's first row carried.
  explicit JoinedNets(CodedRows rows, TextHash hash = SeededHash);

  // The name of the net of a code token; empty when no row carried it.
  std::string_view NameOfCode(std::string_view code) const;

  // The name of the net of a sub-net token that some coded row carried byte
  // for byte; empty when none did.
  std::string_view NameOfListed(std::string_view subnet) const;
  // The same for each of `subnets`, into `names`: the lookups of many rows
  // at once, so that their cache misses overlap.
  void NamesOfListed(std::span<const std::string_view> subnets,
                     std::span<std::string_view> names) const;

  // The name of the net of coded row `row`'s code, found as the rows were
  // joined: loading names the coded rows without looking their codes up.
  std::string_view NameOfRow(std::size_t row) const { return NameOfNet(row_nets_[row]); }

  const LinkTable& links() const { return links_; }
  const CodedRows& rows() const { return rows_; }
  // How many times the rows were joined: more than once where two texts
  // shared a hash.
  int rounds() const { return static_cast<int>(seed_) + 1; }

 private:
  bool Join();
  void Clear();
  void Name();
  // A token's entry or item: its folded text's, held to its spelling.
  std::int64_t Find(const HashIndex& folded, const TextTable& others, bool code,
                    std::string_view text) const;
  // The same, for the number its folded text's hash was found with.
  std::int64_t Held(std::uint32_t number, const TextTable& others, bool code,
                    std::string_view text) const;
  std::string_view FirstText(bool code, std::uint32_t number) const {
    return code ? rows_[links_[number].first_row].code : rows_[item_rows_[number]].subnet;
  }
  std::string_view NameOfNet(std::uint32_t net) const {
    return std::string_view(names_).substr(name_starts_[net],
                                           name_starts_[net + 1] - name_starts_[net]);
  }

  CodedRows rows_;
  TextHash hash_;
  std::uint64_t seed_ = 0;
  LinkTable links_;
  // Each code and sub-net case-folded -> its entry and its item. An entry
  // and an item keep the spelling of their first row; the other spellings
  // rows carried go to tables of their own, which real lists hardly fill: a
  // token is named only where a coded row carried it byte for byte.
  HashIndex codes_;
  TextTable other_code_spellings_;
  HashIndex subnets_;
  TextTable other_subnet_spellings_;
  std::vector<std::uint32_t> item_rows_;    // by item: its first row
  std::vector<std::uint32_t> parents_;      // by item: union-find over the items
  std::vector<std::uint32_t> entry_items_;  // by entry: its first row's item
  std::vector<std::uint32_t> item_nets_;    // by item, once joined
  std::vector<std::uint32_t> entry_nets_;   // by entry, once joined
  std::vector<std::uint32_t> row_nets_;     // by coded row: its code's entry, then net
  std::string names_;                       // each net's name, in net order
  std::vector<std::size_t> name_starts_;    // by net, and one past the last
};
