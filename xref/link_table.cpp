#include "xref/link_table.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "platform/byte_scan.h"
#include "platform/lead_byte.h"
#include "xref/tokenize.h"

namespace {

// A text's first eight bytes (fewer when it is shorter, the rest zero).
std::uint64_t HeadOf(std::string_view text) { return LoadLowBytes(text.data(), text.size()); }

// A match must begin on a character boundary, as a multibyte-aware search finds it.
bool ContainsAtCharacter(std::string_view text, std::string_view pattern) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, pattern.size(), pattern) == 0) return true;
    pos += LeadBytes()[static_cast<unsigned char>(text[pos])] ? 2 : 1;
  }
  return false;
}

}  // namespace

std::string_view CodePart(std::string_view entry) {
  std::ptrdiff_t comma = FindCharFrom(0, entry, ',');
  return comma < 0 ? std::string_view() : entry.substr(0, comma);
}

void AddLink(LinkTable& table, std::string_view code, std::string_view subnet) {
  if (code.empty() || subnet.empty()) return;
  for (LinkEntry& entry : table) {
    if (EqualsIgnoringCase(CodePart(entry), code)) {
      entry.append(subnet);
      entry += ',';
      return;
    }
  }
  LinkEntry entry(code);
  entry += ',';
  entry.append(subnet);
  entry += ',';
  table.push_back(std::move(entry));
}

std::ptrdiff_t FindListingEntry(const LinkTable& table, std::string_view subnet) {
  std::string pattern = ",";
  pattern.append(subnet);
  pattern += ',';
  std::string tail;
  for (std::size_t k = 0; k < table.size(); ++k) {
    std::ptrdiff_t comma = FindCharFrom(0, table[k], ',');
    if (comma < 0) continue;
    tail.assign(std::string_view(table[k]).substr(comma));
    tail += ',';
    if (ContainsAtCharacter(tail, pattern)) return static_cast<std::ptrdiff_t>(k);
  }
  return -1;
}

ListingIndex::ListingIndex(const LinkTable& table) : table_(table) {
  std::vector<std::pair<std::string_view, std::uint32_t>> listed;
  for (std::size_t k = 0; k < table.size(); ++k) {
    std::string_view rest = table[k];
    std::ptrdiff_t first = FindCharFrom(0, rest, ',');
    if (first < 0) continue;
    rest.remove_prefix(first + 1);
    // FindListingEntry searches the text after the code with one comma
    // added, so its items are the pieces between commas there, the last
    // piece included.
    for (;;) {
      std::ptrdiff_t comma = FindCharFrom(0, rest, ',');
      listed.emplace_back(rest.substr(0, comma < 0 ? rest.size() : comma),
                          static_cast<std::uint32_t>(k));
      if (comma < 0) break;
      rest.remove_prefix(comma + 1);
    }
  }
  std::size_t size = 16;
  while (size < 2 * listed.size()) size *= 2;
  slots_.resize(size);
  // Sixteen bits of the filter per item: most rows' sub-nets are listed
  // nowhere, and a look at the filter, small enough for the caches, tells so.
  std::size_t filter_bits = 1024;
  while (filter_bits < 16 * listed.size()) filter_bits *= 2;
  filter_shift_ = 32 - std::countr_zero(filter_bits);
  filter_.assign(filter_bits / 64, 0);
  for (const auto& [item, entry] : listed) {
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(item));
    const std::uint32_t bit = hash >> filter_shift_;
    filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    std::size_t at = hash & (size - 1);
    for (; slots_[at].item != 0; at = (at + 1) & (size - 1)) {
      if (slots_[at].hash == hash && items_[slots_[at].item - 1].first == item) break;
    }
    if (slots_[at].item != 0) continue;  // the first entry that lists it counts
    items_.emplace_back(item, entry);
    slots_[at] = {HeadOf(item), hash, entry, static_cast<std::uint32_t>(item.size()),
                  static_cast<std::uint32_t>(items_.size())};
  }
}

std::ptrdiff_t ListingIndex::Find(std::string_view subnet) const {
  // A sub-net holding a comma of its own spans several items; such rare
  // texts, and broken characters, take the plain search.
  // (Plain ASCII, the common case, needs no walk through the characters.)
  const bool ascii = std::all_of(subnet.begin(), subnet.end(), [](char c) {
    return c != ',' && static_cast<unsigned char>(c) < 0x80;
  });
  if (!ascii && (FindCharFrom(0, subnet, ',') >= 0 || !HasWholeCharacters(subnet))) {
    return FindListingEntry(table_, subnet);
  }
  const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(subnet));
  const std::uint32_t bit = hash >> filter_shift_;
  if ((filter_[bit / 64] >> (bit % 64) & 1) == 0) return -1;
  const std::uint64_t head = HeadOf(subnet);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask; slots_[at].item != 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash != hash || slot.size != subnet.size() || slot.head != head) continue;
    if (subnet.size() <= sizeof head || items_[slot.item - 1].first == subnet) return slot.entry;
  }
  return -1;
}
