#include "xref/text_table.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

std::uint32_t HashOf(std::string_view text) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
}

}  // namespace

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

void TextTable::Prefetch(std::string_view text) const {
  if (slots_.empty()) return;
  __builtin_prefetch(&slots_[HashOf(text) & (slots_.size() - 1)]);
}

std::int64_t TextTable::Find(std::string_view text) const {
  if (count_ == 0) return -1;
  const std::uint32_t hash = HashOf(text);
  if (!MayHold(hash)) return -1;
  const Slot& slot = slots_[SlotOf(text, hash)];
  return slot.start == kFree ? -1 : std::int64_t{slot.value};
}

void TextTable::Append(std::string_view text) {
  for (std::uint64_t size = text.size();; size >>= 7) {
    bytes_ += static_cast<char>(size < 0x80 ? size : (size & 0x7F) | 0x80);
    if (size < 0x80) break;
  }
  bytes_.append(text);
}

// The slot of `text`, entered with `value` where it was not there.
std::size_t TextTable::Enter(std::string_view text, std::uint32_t hash, std::uint32_t value) {
  const std::size_t at = SlotOf(text, hash);
  Slot& slot = slots_[at];
  if (slot.start != kFree) return at;
  slot = {bytes_.size(), hash, value};
  Append(text);
  ++count_;
  Mark(hash);
  return at;
}

std::uint32_t TextTable::Insert(std::string_view text, std::uint32_t value) {
  if (2 * (count_ + 1) > slots_.size()) Grow();
  return slots_[Enter(text, HashOf(text), value)].value;
}

TextTable::Spelled TextTable::FindSpelled(std::string_view text) const {
  if (count_ == 0) return {};
  const std::uint32_t hash = HashOf(text);
  if (!MayHold(hash)) return {};
  const Slot& slot = slots_[SlotOf(text, hash)];
  if (slot.start == kFree) return {};
  const std::string_view key = TextAt(slot.start);
  return {slot.value, TextAt(static_cast<std::uint64_t>(key.data() + key.size() - bytes_.data()))};
}

TextTable::Spelled TextTable::InsertSpelled(std::string_view text, std::string_view spelling,
                                            std::uint32_t value) {
  if (2 * (count_ + 1) > slots_.size()) Grow();
  const std::size_t before = count_;
  const Slot& slot = slots_[Enter(text, HashOf(text), value)];
  if (count_ != before) {
    Append(spelling);
    return {slot.value, spelling};
  }
  const std::string_view key = TextAt(slot.start);
  return {slot.value, TextAt(static_cast<std::uint64_t>(key.data() + key.size() - bytes_.data()))};
}

// Twice the slots, and the filter with them: sixteen bits of it per text at
// the most texts the slots take.
void TextTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot());
  const std::size_t filter_bits = std::max<std::size_t>(1024, 8 * slots_.size());
  filter_shift_ = 32 - std::countr_zero(filter_bits);
  filter_.assign(filter_bits / 64, 0);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.start == kFree) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].start != kFree) at = (at + 1) & mask;
    slots_[at] = slot;
    Mark(slot.hash);
  }
}
