// Looking for bytes many at a time: a line's bytes read as 64-bit words, or
// sixteen at once where the processor has vector instructions (bench/run
// hostile, wide and chain).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The high bits of a word's bytes (BytesEqualTo's form) as eight bits, bit
// i for byte i.
inline std::uint32_t HighBitsToMask(std::uint64_t high_bits) {
  return static_cast<std::uint32_t>(((high_bits >> 7) * 0x0102040810204080) >> 56);
}

// Of sixteen bytes: which are quotes and which are above 0x7F, bit i for
// byte i.
struct QuotesAndHighBytes {
  std::uint32_t quotes = 0;
  std::uint32_t high = 0;
};

// FindQuotesAndHighBytes without vector instructions.
inline QuotesAndHighBytes FindQuotesAndHighBytesPortable(const char* bytes) {
  QuotesAndHighBytes found;
  if constexpr (kScanByWords) {
    for (int half = 0; half < 2; ++half) {
      std::uint64_t word;
      std::memcpy(&word, bytes + 8 * half, sizeof word);
      found.quotes |= HighBitsToMask(BytesEqualTo(word, '"')) << (8 * half);
      found.high |= HighBitsToMask(word & kHighBits) << (8 * half);
    }
  } else {
    for (int i = 0; i < 16; ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      found.quotes |= std::uint32_t{byte == '"'} << i;
      found.high |= static_cast<std::uint32_t>(byte >> 7) << i;
    }
  }
  return found;
}

inline QuotesAndHighBytes FindQuotesAndHighBytes(const char* bytes) {
#if defined(__SSE2__)
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  QuotesAndHighBytes found;
  found.quotes =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"'))));
  found.high = static_cast<std::uint32_t>(_mm_movemask_epi8(chunk));
  return found;
#else
  return FindQuotesAndHighBytesPortable(bytes);
#endif
}

// The offset of the first LF, CR or Ctrl-Z among `size` bytes, or `size`:
// where a line of text ends, or needs a closer look. Sixteen bytes at a time
// where the processor can, in one pass for all three.
inline std::size_t FindLineBreak(const char* bytes, std::size_t size) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i ctrl_z = _mm_set1_epi8('\x1a');
  std::size_t pos = 0;
  for (; pos + 16 <= size; pos += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
    const __m128i found =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)),
                     _mm_cmpeq_epi8(chunk, ctrl_z));
    if (const int mask = _mm_movemask_epi8(found); mask != 0) {
      return pos + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
  }
  for (; pos < size; ++pos) {
    const char byte = bytes[pos];
    if (byte == '\n' || byte == '\r' || byte == '\x1a') return pos;
  }
  return size;
#else
  for (char look : {'\n', '\r', '\x1a'}) {
    if (const void* found = std::memchr(bytes, look, size)) {
      size = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    }
  }
  return size;
#endif
}

// The first `count` bytes at `bytes` (all eight from eight on) as a number,
// the first byte lowest, the rest zero; no byte after them is read. Two
// loads that may overlap, not a copy of `count` bytes, which would cost a
// call and a stall on a million short texts.
inline std::uint64_t LoadLowBytes(const char* bytes, std::size_t count) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes);
  const auto load4 = [](const unsigned char* from) {
    return std::uint64_t{from[0]} | std::uint64_t{from[1]} << 8 | std::uint64_t{from[2]} << 16 |
           std::uint64_t{from[3]} << 24;
  };
  if (count >= 8) return load4(at) | load4(at + 4) << 32;
  if (count >= 4) return load4(at) | load4(at + count - 4) << (8 * (count - 4));
  if (count == 0) return 0;
  return std::uint64_t{at[0]} | std::uint64_t{at[count / 2]} << (8 * (count / 2)) |
         std::uint64_t{at[count - 1]} << (8 * (count - 1));
}
