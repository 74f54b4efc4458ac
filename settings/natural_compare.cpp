#include "settings/natural_compare.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "settings/byte_order.h"

namespace {

bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

int Sign(int difference) { return (difference > 0) - (difference < 0); }

std::size_t DigitRunEnd(std::string_view text, std::size_t start) {
  while (start < text.size() && IsDigit(static_cast<unsigned char>(text[start]))) ++start;
  return start;
}

std::size_t SkipZeros(std::string_view text, std::size_t start, std::size_t end) {
  while (start < end && text[start] == '0') ++start;
  return start;
}

}  // namespace

// Works on views in place: the sort calls this n log n times on large tables,
// so it must not allocate.
int CompareNetText(std::string_view a, std::string_view b) {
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

int ComparePageText(std::string_view a, std::string_view b) { return CompareNetText(a, b); }

std::string NetTextSortKey(std::string_view text) {
  // A byte stays as it is. A digit run becomes '0', the count of its digits
  // after the leading zeros (four bytes, high first), and those digits: against
  // a byte any digit compares alike, and runs compare by count, then digits.
  std::string key;
  key.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsDigit(static_cast<unsigned char>(text[i]))) {
      key += text[i++];
      continue;
    }
    std::size_t end = DigitRunEnd(text, i);
    std::size_t value = SkipZeros(text, i, end);
    auto length = static_cast<std::uint32_t>(end - value);
    key += '0';
    for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>(length >> shift);
    key.append(text.substr(value, end - value));
    i = end;
  }
  return key;
}

std::string PageTextSortKey(std::string_view text) { return NetTextSortKey(text); }
