/*
 * Keeps listed texts with a value each in an open-addressing hash table and looks them up by exact
 * bytes. The constructor does all the writing: it copies each distinct text into one shared buffer
 * and marks its hash in a bit filter. Find asks the filter first, then walks the slots from the
 * same starting place until it meets the text or an empty slot.
 */
#include "xref/link_table.h"

#include <bit>
#include <functional>

#include "platform/byte_scan.h"

namespace {

// A text's first eight bytes (fewer when it is shorter, the rest zero).
std::uint64_t HeadOf(std::string_view text) { return LoadLowBytes(text.data(), text.size()); }

std::uint32_t HashOf(std::string_view text) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

}  // namespace

ListingIndex::ListingIndex(const std::vector<std::pair<std::string_view, std::uint32_t>>& listed) {
  // A power of two, so that a mask can replace the remainder, and at least twice the count, so
  // that an empty slot always ends a walk: 9 texts get 32 slots.
  std::size_t size = 16;
  while (size < 2 * listed.size()) size *= 2;
  slots_.resize(size);
  // Sixteen bits of the filter per text.
  std::size_t filter_bits = 1024;
  while (filter_bits < 16 * listed.size()) filter_bits *= 2;
  // The filter takes the hash's top bits and the slots its low ones: 1024 filter bits give a shift
  // of 22, leaving ten bits.
  filter_shift_ = 32 - std::countr_zero(filter_bits);
  filter_.assign(filter_bits / 64, 0);
  for (const auto& [text, value] : listed) {
    const std::uint32_t hash = HashOf(text);
    const std::uint32_t bit = hash >> filter_shift_;
    filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    std::size_t at = hash & (size - 1);
    for (; slots_[at].item != 0; at = (at + 1) & (size - 1)) {
      const Slot& slot = slots_[at];
      if (slot.hash == hash && slot.size == text.size() && Item(slot) == text) break;
    }
    if (slots_[at].item != 0) continue;  // the first listing counts
    starts_.push_back(bytes_.size());
    bytes_.append(text);
    // The item number counts from 1, because 0 marks an empty slot.
    slots_[at] = {HeadOf(text), hash, value, static_cast<std::uint32_t>(text.size()),
                  static_cast<std::uint32_t>(starts_.size())};
  }
}

std::int64_t ListingIndex::Find(std::string_view text) const {
  const std::uint32_t hash = HashOf(text);
  const std::uint32_t bit = hash >> filter_shift_;
  // A clear bit proves the text was not listed; a set bit may come from another text.
  if ((filter_[bit / 64] >> (bit % 64) & 1) == 0) return -1;
  const std::uint64_t head = HeadOf(text);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask; slots_[at].item != 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash != hash || slot.size != text.size() || slot.head != head) continue;
    // Up to eight bytes, equal size and head already prove equality; longer texts need the full
    // comparison.
    if (text.size() <= sizeof head || Item(slot) == text) return slot.value;
  }
  return -1;
}
