// Texts to numbers, kept in one block of bytes and one table of slots: the
// join's tables of the other spellings of its codes and sub-nets, which a
// list whose rows spell them in several ways fills with a text a row.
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

 private:
  // A text's hash and number, and where it lies in bytes_: its length as a
  // varint, then its bytes. Sixteen bytes a slot.
  struct Slot {
    std::uint64_t start = kFree;
    std::uint32_t hash = 0;
    std::uint32_t value = 0;
  };
  static constexpr std::uint64_t kFree = UINT64_MAX;
  std::size_t SlotOf(std::string_view text, std::uint32_t hash) const;
  std::string_view TextAt(std::uint64_t start) const;
  void Grow();

  std::string bytes_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};
