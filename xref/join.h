// Collecting and joining the link lists: the sub-nets of one code's rows, and
// sub-nets that a chain of codes links, form one joined net, whatever order
// the pin list's rows come in. A code and a sub-net are each one whole text:
// a comma in either is an ordinary character. An empty sub-net is none: it
// ties nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_map.h"
#include "xref/link_table.h"

// A text of coded rows, by its place among them, or a text looked up there.
struct RowTexts {
  const CodedRows* rows = nullptr;

  std::string_view Of(std::uint64_t place) const { return rows->TextAt(place); }
  std::string_view Of(std::string_view text) const { return text; }
};

// Hashes and compares such texts ignoring the case of ASCII letters.
struct FoldedHash {
  using is_transparent = void;
  RowTexts texts;
  template <class Key>
  std::size_t operator()(const Key& key) const;
};
struct FoldedEqual {
  using is_transparent = void;
  RowTexts texts;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const;
};

class JoinedNets {
 public:
  // From the coded rows in file order, which it keeps. Codes and sub-nets are
  // compared as the link lists compare them, ignoring the case of ASCII
  // letters. Each net is named from its first entry: the first non-empty
  // sub-net among that entry's rows.
  explicit JoinedNets(CodedRows rows);
  JoinedNets(JoinedNets&&) = delete;  // the tables point at `rows_`

  // The name of the net of a code token; empty when no row of it carried a
  // sub-net.
  std::string_view NameOfCode(std::string_view code) const;

  // The name of the net of a sub-net token that some coded row carried byte
  // for byte; empty when none did.
  std::string_view NameOfListed(std::string_view subnet) const;

  // The name of the net of coded row `row`'s code, found as the rows were
  // joined.
  std::string_view NameOfRow(std::size_t row) const { return NameOfNet(row_nets_[row]); }

  const LinkTable& links() const { return links_; }
  const CodedRows& rows() const { return rows_; }

 private:
  // Each key's hash is kept: growing and probing then fold no text again
  // (bench/run hostile, chain).
  using RowTable = TextMap<std::uint32_t, std::uint64_t, FoldedHash, FoldedEqual, true>;
  static constexpr std::uint32_t kNone = UINT32_MAX;

  void Join();
  void Name();
  // A token's entry or item, held to its spelling: kNone unless a row
  // carried it byte for byte.
  std::uint32_t Find(const RowTable& table, const TextSet<>& other_spellings,
                     std::string_view text) const;
  std::string_view NameOfNet(std::uint32_t net) const {
    if (net == kNone) return {};
    return std::string_view(names_).substr(name_starts_[net],
                                           name_starts_[net + 1] - name_starts_[net]);
  }

  CodedRows rows_;
  LinkTable links_;
  // A code's place in its first row -> its entry; a sub-net's -> its item. An
  // entry and an item keep the spelling of their first row; the other
  // spellings rows carried are kept apart, as views into `rows_`.
  RowTable codes_;
  RowTable subnets_;
  TextSet<> other_code_spellings_;
  TextSet<> other_subnet_spellings_;
  std::vector<std::uint32_t> parents_;      // by item: union-find over the items
  std::vector<std::uint32_t> entry_items_;  // by entry: its first sub-net's item, or kNone
  std::vector<std::uint32_t> entry_names_;  // by entry: the row of that sub-net
  std::vector<std::uint32_t> item_nets_;    // by item, once joined
  std::vector<std::uint32_t> entry_nets_;   // by entry, once joined; kNone without sub-nets
  std::vector<std::uint32_t> row_nets_;     // by coded row: its code's entry, then net
  std::string names_;                       // each net's name, in net order
  std::vector<std::size_t> name_starts_;    // by net, and one past the last
};
