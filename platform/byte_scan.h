// Looking for bytes eight at a time: a line's bytes read as 64-bit words.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// Where a word's first byte in memory is its lowest: only there do the
// lowest set bits below tell the first bytes found.
inline constexpr bool kScanByWords = std::endian::native == std::endian::little;

inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The high bit of each byte of `word` that equals `byte`, and no other bit:
// exact for any bytes (the sum never carries into the next byte).
inline std::uint64_t BytesEqualTo(std::uint64_t word, unsigned char byte) {
  constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t zero_where_equal = word ^ (0x0101010101010101 * byte);
  return ~(((zero_where_equal & kLowBits) + kLowBits) | zero_where_equal) & kHighBits;
}

// The index of the byte that the lowest bit of `found` marks.
inline std::size_t FirstByteFound(std::uint64_t found) {
  return static_cast<std::size_t>(std::countr_zero(found)) / 8;
}
