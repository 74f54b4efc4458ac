// ASCII rules that the readers of profiles and pin lists share: names compared
// ignoring the case of ASCII letters, byte by byte, and the white space that
// the C library's conversions skip.
#pragma once

#include <cstddef>
#include <string_view>

inline char AsciiLower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Space, tab, LF, vertical tab, form feed and CR.
inline bool IsAsciiWhiteSpace(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }
