// Texts to numbers, kept in one block of bytes and one table of slots. The
// join looks up the code and the sub-net of every coded row, and the sub-net
// of every other row: a node and an allocation per text cost a cache miss
// each on large lists. Against node-based maps, at 1,000,000 pins: a chain of
// codes 1.66 s instead of 2.83 s, a list dense with codes 1.25 s instead of
// 1.81 s, each with a fifth less memory (bench/run hostile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextTable {
 public:
  // The number given with `text` when it was first inserted, or -1.
  std::int64_t Find(std::string_view text) const;
  // Enters `text` with `value` unless it is there; returns its number either way.
  std::uint32_t Insert(std::string_view text, std::uint32_t value);
  std::size_t size() const { return count_; }
  // Starts fetching the slot where a lookup of `text` begins.
  void Prefetch(std::string_view text) const;

  // A text kept with a second one, its spelling (a case-folded text with
  // its first spelling, say), which lies beside it and so costs no lookup
  // of its own. A table holds spelled texts only, or plain texts only; the
  // spelling's view lasts until the next insert.
  struct Spelled {
    std::int64_t value = -1;  // -1 where the text is not there
    std::string_view spelling;
  };
  Spelled FindSpelled(std::string_view text) const;
  // Enters `text` with `spelling` and `value` unless the text is there.
  Spelled InsertSpelled(std::string_view text, std::string_view spelling, std::uint32_t value);

 private:
  // A text's hash and number, and where it lies in bytes_: its length as a
  // varint, then its bytes, then its spelling the same way where it has one. Sixteen bytes a slot:
  // the tables of a list dense with codes hold millions of texts.
  struct Slot {
    std::uint64_t start = kFree;
    std::uint32_t hash = 0;
    std::uint32_t value = 0;
  };
  static constexpr std::uint64_t kFree = UINT64_MAX;
  std::size_t SlotOf(std::string_view text, std::uint32_t hash) const;
  std::string_view TextAt(std::uint64_t start) const;
  std::size_t Enter(std::string_view text, std::uint32_t hash, std::uint32_t value);
  void Append(std::string_view text);
  void Grow();
  // The filter's bit of a hash: whether some text may have it, and marking it.
  bool MayHold(std::uint32_t hash) const {
    const std::uint32_t bit = hash >> filter_shift_;
    return (filter_[bit / 64] >> (bit % 64) & 1) != 0;
  }
  void Mark(std::uint32_t hash) {
    const std::uint32_t bit = hash >> filter_shift_;
    filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }

  std::string bytes_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  // A bit per value of a hash's top bits, set where some text's hash has
  // them: most rows' sub-nets are listed nowhere, and a look at the filter,
  // small enough for the caches, tells so.
  std::vector<std::uint64_t> filter_;
  int filter_shift_ = 32;
};
