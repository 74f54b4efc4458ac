#include "settings/natural_compare.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

std::size_t DigitRunEnd(std::string_view text, std::size_t start) {
  while (start < text.size() && IsDigit(static_cast<unsigned char>(text[start]))) ++start;
  return start;
}

std::size_t SkipZeros(std::string_view text, std::size_t start, std::size_t end) {
  while (start < end && text[start] == '0') ++start;
  return start;
}

}  // namespace

void AppendNetTextSortKey(std::string_view text, std::string& key) {
  // A byte stays as it is. A digit run becomes '0', the count of its digits
  // after the leading zeros (four bytes, high first), and those digits: against
  // a byte any digit compares alike, and runs compare by count, then digits.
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
}

void AppendPageTextSortKey(std::string_view text, std::string& key) {
  AppendNetTextSortKey(text, key);
}
