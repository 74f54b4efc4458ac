// Link lists: for each cross-reference code, the sub-nets it ties together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The code and its sub-nets as comma-separated tokens, quotes kept:
// "code,sub,sub," as collected, "code,sub,sub" once joining rewrote it.
using LinkEntry = std::string;
using LinkTable = std::vector<LinkEntry>;

// Code token -> the sub-net token every row with that exact code receives.
using CodeMap = std::unordered_map<std::string, std::string>;

// The entry's text before its first comma; empty without a comma.
std::string_view CodePart(std::string_view entry);

// Records `subnet` under the first entry whose code part equals `code`
// ignoring letter case, or in a new entry at the end. A sub-net the entry
// already lists is appended again. Empty tokens are ignored.
void AddLink(LinkTable& table, std::string_view code, std::string_view subnet);

// The first entry that lists `subnet` anywhere after its code, its primary
// included, as the text between two commas there (exact bytes, a match only
// from a character boundary, a comma added at the entry's end); -1 when none
// does.
std::ptrdiff_t FindListingEntry(const LinkTable& table, std::string_view subnet);

// FindListingEntry's answers from a table that no longer changes, without
// walking the whole table for every question.
class ListingIndex {
 public:
  explicit ListingIndex(const LinkTable& table);
  std::ptrdiff_t Find(std::string_view subnet) const;

 private:
  // An item's hash, its entry, and its length and first eight bytes, so
  // that an item of up to eight bytes is told apart without reading it:
  // every row whose sub-net an entry lists is looked up here, and on a large
  // list each read of an item's text is a miss.
  struct Slot {
    std::uint64_t head = 0;
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;
    std::uint32_t size = 0;
    std::uint32_t item = 0;  // index into items_ plus one; 0 for a free slot
  };
  const LinkTable& table_;
  // Each text that stands between two commas after an entry's code, with the
  // first entry that lists it; views into the table. An open-addressing table
  // of their hashes finds them: the pre-pass asks once for every row, and a
  // node per item would miss the cache on large lists.
  std::vector<std::pair<std::string_view, std::uint32_t>> items_;
  std::vector<Slot> slots_;
  // A bit per value of a hash's top bits, set where some item's hash has them.
  std::vector<std::uint64_t> filter_;
  int filter_shift_ = 32;
};
