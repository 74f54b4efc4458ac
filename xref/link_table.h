// Link lists: for each cross-reference code, the sub-nets its rows tie
// together. A code and a sub-net are each one whole token, quotes kept: a
// comma in either is an ordinary character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One row with a cross-reference code, tokens with their quotes.
struct CodedRow {
  std::string code;
  std::string subnet;
  std::string page;          // only where codes left without a partner are looked for
  bool in_header = false;    // a header line or the title row: never a finding
  std::int64_t record = -1;  // the pin it was loaded as, or -1
};

// A code's entry, shared by codes that differ only in letter case: how its
// first row began it, and whether a sub-net other than that row's came.
struct LinkEntry {
  std::string code;
  std::string primary;  // the first row's sub-net
  std::string page;
  bool in_header = false;
  bool several_subnets = false;
};

// The entries in the order their codes first come.
using LinkTable = std::vector<LinkEntry>;

// Exact texts, each with the number it was first listed with. Every row whose
// sub-net some code lists is looked up here, and on a large list each read of
// a text kept elsewhere is a cache miss: the index keeps its own bytes, and in
// each slot a text's length and first eight bytes, so that a text of up to
// eight bytes is told apart without reading it.
class ListingIndex {
 public:
  // The views need to live only while the index is made.
  explicit ListingIndex(const std::vector<std::pair<std::string_view, std::uint32_t>>& listed);
  // The number `text` was first listed with, or -1.
  std::int64_t Find(std::string_view text) const;

 private:
  struct Slot {
    std::uint64_t head = 0;
    std::uint32_t hash = 0;
    std::uint32_t value = 0;
    std::uint32_t size = 0;
    std::uint32_t item = 0;  // index into starts_ plus one; 0 for a free slot
  };
  std::string_view Item(const Slot& slot) const {
    return std::string_view(bytes_).substr(starts_[slot.item - 1], slot.size);
  }
  std::string bytes_;                // the texts, one after another
  std::vector<std::size_t> starts_;  // by item: where its text begins in bytes_
  std::vector<Slot> slots_;
  // A bit per value of a hash's top bits, set where some text's hash has them:
  // most rows' sub-nets are listed nowhere, and a look at the filter, small
  // enough for the caches, tells so.
  std::vector<std::uint64_t> filter_;
  int filter_shift_ = 32;
};
