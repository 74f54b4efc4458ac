// Numbers by 64-bit hashes alone, in one table of slots. The join keeps the
// texts of its codes and sub-nets in the coded rows and holds every row to
// the first row of its number once all are entered: a row costs no compare
// of texts while its slot is looked up, where a compare against texts kept
// in the table cost a cache miss of its own.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class HashIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // The number entered with `hash`, or kNone.
  std::uint32_t Find(std::uint64_t hash) const;
  // Enters `hash` with `value` unless it is there; returns its number either way.
  std::uint32_t Insert(std::uint64_t hash, std::uint32_t value);
  // Starts fetching the slot where a lookup of `hash` begins.
  void Prefetch(std::uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }
  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t value = kNone;
  };
  void Grow();
  // A bit per value of a hash's top bits, set where some entry's hash has
  // them: most rows' sub-nets are listed nowhere, and a look at the filter,
  // small enough for the caches, tells so. Loading 1,000,000 pins took
  // 0.038 s so instead of 0.042 s (sheet shape), 0.070 s instead of 0.081 s
  // (random order).
  bool MayHold(std::uint64_t hash) const {
    const std::uint64_t bit = hash >> filter_shift_;
    return (filter_[bit / 64] >> (bit % 64) & 1) != 0;
  }
  void Mark(std::uint64_t hash) {
    const std::uint64_t bit = hash >> filter_shift_;
    filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
  std::vector<std::uint64_t> filter_;
  int filter_shift_ = 64;
};

// A hash of a text that differs with `seed`: should two texts of one join
// share a hash, the join is made again with another seed.
std::uint64_t SeededHash(std::string_view text, std::uint64_t seed);
