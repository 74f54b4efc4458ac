// The natural order as a comparison, walking digit runs in place: the
// reference the sort keys are held against.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "settings/byte_order.h"

namespace natural_order_reference {

inline bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }
inline int Sign(int difference) { return (difference > 0) - (difference < 0); }
inline std::size_t DigitRunEnd(std::string_view text, std::size_t start) {
  while (start < text.size() && IsDigit(static_cast<unsigned char>(text[start]))) ++start;
  return start;
}
inline std::size_t SkipZeros(std::string_view text, std::size_t start, std::size_t end) {
  while (start < end && text[start] == '0') ++start;
  return start;
}

}  // namespace natural_order_reference

// Negative when a sorts first, 0 only for identical texts.
inline int CompareNetText(std::string_view a, std::string_view b) {
  using namespace natural_order_reference;
  // Up to the first differing byte both texts read alike, so the walk starts
  // there, or where the digit run that reaches it begins.
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t start = static_cast<std::size_t>(
      std::mismatch(a.begin(), a.begin() + common, b.begin()).first - a.begin());
  while (start > 0 && IsDigit(static_cast<unsigned char>(a[start - 1]))) --start;
  std::size_t i = start;
  std::size_t j = start;
  while (i < a.size() && j < b.size()) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[j]);
    if (IsDigit(x) && IsDigit(y)) {
      std::size_t a_end = DigitRunEnd(a, i);
      std::size_t b_end = DigitRunEnd(b, j);
      std::size_t a_value = SkipZeros(a, i, a_end);
      std::size_t b_value = SkipZeros(b, j, b_end);
      std::size_t a_length = a_end - a_value;
      std::size_t b_length = b_end - b_value;
      if (a_length != b_length) return a_length < b_length ? -1 : 1;
      int order = CompareByteOrder(a.substr(a_value, a_length), b.substr(b_value, b_length));
      if (order != 0) return order;
      i = a_end;
      j = b_end;
    } else {
      // A digit never equals a non-digit byte, and the digits are contiguous
      // in byte order, so digit tokens stay together between other bytes.
      if (x != y) return Sign(static_cast<int>(x) - static_cast<int>(y));
      ++i;
      ++j;
    }
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  // Equal token by token ("A1" and "A01"): the bytes decide, so that only
  // identical texts compare equal and equal records stay together.
  return CompareByteOrder(a, b);
}
