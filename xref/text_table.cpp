/*
 * Maps texts to numbers: the texts lie end to end in `bytes_`, each behind its length, and the
 * slots of a linearly probed table hold a text's start, hash and value. Find and Insert share
 * SlotOf, which stops only at a match or a free slot, so Insert grows the table before it probes.
 */
#include "xref/text_table.h"

#include <functional>

namespace {

std::uint32_t HashOf(std::string_view text) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

}  // namespace

// The length comes in groups of seven bits, lowest first, the high bit set on all but its last
// byte: 300 is stored as AC 02 and read as 44 + (2 << 7). The view returned points into `bytes_`,
// which a later Insert may move.
std::string_view TextTable::TextAt(std::uint64_t start) const {
  std::uint64_t size = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(bytes_[start++]);
    size |= std::uint64_t{byte & 0x7Fu} << shift;
    if (byte < 0x80) break;
  }
  return std::string_view(bytes_).substr(start, size);
}

std::size_t TextTable::SlotOf(std::string_view text, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  for (; slots_[at].start != kFree; at = (at + 1) & mask) {
    if (slots_[at].hash == hash && TextAt(slots_[at].start) == text) break;
  }
  return at;
}

std::int64_t TextTable::Find(std::string_view text) const {
  if (count_ == 0) return -1;
  const Slot& slot = slots_[SlotOf(text, HashOf(text))];
  return slot.start == kFree ? -1 : std::int64_t{slot.value};
}

std::uint32_t TextTable::Insert(std::string_view text, std::uint32_t value) {
  // At most half full: with 16 slots, the ninth text doubles them.
  if (2 * (count_ + 1) > slots_.size()) Grow();
  const std::uint32_t hash = HashOf(text);
  Slot& slot = slots_[SlotOf(text, hash)];
  if (slot.start != kFree) return slot.value;
  // The start is taken before the length is appended, so it points at the length's first byte.
  slot = {bytes_.size(), hash, value};
  for (std::uint64_t size = text.size();; size >>= 7) {
    bytes_ += static_cast<char>(size < 0x80 ? size : (size & 0x7F) | 0x80);
    if (size < 0x80) break;
  }
  bytes_.append(text);
  ++count_;
  return value;
}

void TextTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot());
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.start == kFree) continue;
    // The kept hash places the entry without reading its text, and starts stay valid because
    // `bytes_` is untouched.
    std::size_t at = slot.hash & mask;
    while (slots_[at].start != kFree) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}
