// Byte order: unsigned bytes, the shorter text first where one begins the
// other. The wire-number merging and the branch segment map sort by it; unlike
// the natural order of the sort keys (natural_compare.h), N10 sorts before N9 here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline int CompareByteOrder(std::string_view a, std::string_view b) {
  std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// A text's first eight bytes as a number, zeros after its end: texts whose
// heads differ order as their heads do; only equal heads need the texts.
inline std::uint64_t ByteOrderHead(std::string_view text) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    head = head << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return head;
}
