#include "xref/tokenize.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "platform/byte_scan.h"
#include "platform/lead_byte.h"
#include "settings/ascii.h"

namespace {

std::size_t CharLength(std::string_view text, std::size_t pos) {
  return LeadBytes()[static_cast<unsigned char>(text[pos])] ? 2 : 1;
}

}  // namespace

std::ptrdiff_t FindCharFrom(std::ptrdiff_t start, std::string_view text, char byte) {
  const auto n = static_cast<std::ptrdiff_t>(text.size());
  if (n <= start) return -1;
  std::ptrdiff_t pos = 0;
  while (pos < start) pos += static_cast<std::ptrdiff_t>(CharLength(text, pos));
  while (pos < n) {
    std::size_t length = CharLength(text, pos);
    if (length == 1 && text[pos] == byte) return pos;
    pos += static_cast<std::ptrdiff_t>(length);
  }
  return -1;
}

namespace {

// Whether the byte before `at` is the first byte of a double-byte character,
// so that the byte at `at` is its second. A run of bytes that can begin a
// character pairs up from the character boundary before it (the line's start,
// or after any other byte, which always ends a character): the byte before
// `at` begins one when that run up to it is odd.
bool FollowsLeadByte(std::string_view line, std::size_t at, const LeadByteTable& lead) {
  std::size_t run = 0;
  while (run < at && lead[static_cast<unsigned char>(line[at - 1 - run])]) ++run;
  return run % 2 == 1;
}

// Whether every lead byte has its high bit set, as in every code page that
// has them: then only a quote after such a byte can be a character's second,
// and a text without high bytes holds single-byte characters only.
bool LeadBytesAreHigh() {
  static const bool high = [] {
    const LeadByteTable& lead = LeadBytes();
    for (int byte = 0; byte < 0x80; ++byte) {
      if (lead[static_cast<std::size_t>(byte)]) return false;
    }
    return true;
  }();
  return high;
}

// Splits up to `limit` tokens; `stray` counts the quote bytes that are no
// token's own (where the limit is not reached).
std::size_t Split(std::string_view line, std::vector<std::string_view>& tokens, std::size_t limit,
                  std::size_t& stray) {
  // The quotes that are no character's second byte, in order; tokens pair
  // them up. Kept between lines, so that a million lines allocate nothing;
  // room for a block's sixteen more is made before each block.
  thread_local std::vector<std::size_t> quotes_at;
  std::size_t* at = quotes_at.data();
  std::size_t room = quotes_at.size();
  std::size_t found = 0;
  auto make_room = [&] {
    if (room >= found + 16) [[likely]] {
      return;
    }
    quotes_at.resize(2 * room + 16);
    at = quotes_at.data();
    room = quotes_at.size();
  };

  const LeadByteTable& lead = LeadBytes();
  const bool lead_bytes_are_high = LeadBytesAreHigh();
  const char* const data = line.data();
  auto note_checked = [&](std::size_t pos) {
    if (pos > 0 && lead[static_cast<unsigned char>(data[pos - 1])] &&
        FollowsLeadByte(line, pos, lead)) {
      ++stray;  // the second byte of a character
      return;
    }
    at[found++] = pos;
  };

  // The quote bytes are found sixteen at a time, double-byte text and all.
  // Where none follows a byte that may begin a character, their places are
  // noted without a branch per quote; the others are looked at one by one.
  // (No code page has the quote among its lead bytes.)
  std::size_t pos = 0;
  std::uint32_t high_before = 0;  // whether the byte before the block is above 0x7F
  for (; pos + 16 <= line.size(); pos += 16) {
    make_room();
    const QuotesAndHighBytes block = FindQuotesAndHighBytes(data + pos);
    std::uint32_t quotes = block.quotes;
    const std::uint32_t high = block.high;
    const std::uint32_t after_high = ((high << 1) | high_before) & 0xFFFF;
    high_before = high >> 15;
    if ((quotes & after_high) != 0 || !lead_bytes_are_high) [[unlikely]] {
      for (; quotes != 0; quotes &= quotes - 1) note_checked(pos + std::countr_zero(quotes));
      continue;
    }
    // The bit above the block's keeps the count of zeros defined, without a
    // branch, once its quotes run out.
    const int count = std::popcount(quotes);
    auto next_quote = [&quotes, pos] {
      const auto place = pos + static_cast<std::size_t>(std::countr_zero(quotes | 0x10000u));
      quotes &= quotes - 1;
      return place;
    };
    for (int i = 0; i < 8; ++i) at[found + i] = next_quote();
    if (count > 8) [[unlikely]] {
      for (int i = 8; i < count; ++i) at[found + i] = next_quote();
    }
    found += static_cast<std::size_t>(count);
  }
  make_room();
  for (; pos < line.size(); ++pos) {
    if (data[pos] == '"') note_checked(pos);
  }

  // A quote left open at the end is no token's own.
  stray += found % 2;
  const std::size_t count = std::min(found / 2, limit);
  tokens.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    tokens[i] = std::string_view(data + at[2 * i], at[2 * i + 1] + 1 - at[2 * i]);
  }
  return count;
}

}  // namespace

std::size_t SplitQuotedTokens(std::string_view line, std::vector<std::string_view>& tokens,
                              std::size_t limit) {
  std::size_t stray = 0;
  return Split(line, tokens, limit, stray);
}

std::size_t SplitAllQuotedTokens(std::string_view line, std::vector<std::string_view>& tokens,
                                 std::size_t& stray) {
  stray = 0;
  return Split(line, tokens, SIZE_MAX, stray);
}

std::size_t SplitQuotedTokens(std::string_view line, std::vector<std::string>& tokens) {
  std::vector<std::string_view> views;
  SplitQuotedTokens(line, views);
  tokens.assign(views.begin(), views.end());
  return tokens.size();
}

namespace {

// Whether each byte of `text` is a character of its own: no byte of it can
// begin a double-byte one. Most codes and sub-nets are such texts.
bool HasSingleBytesOnly(std::string_view text) {
  if (!LeadBytesAreHigh()) return false;
  unsigned char bits = 0;
  for (char byte : text) bits |= static_cast<unsigned char>(byte);
  return bits < 0x80;
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  // A text of single bytes is folded byte by byte, without a walk through its characters.
  if (HasSingleBytesOnly(text)) {
    for (char& byte : folded) byte = AsciiLower(byte);
    return folded;
  }
  std::size_t pos = 0;
  while (pos < folded.size()) {
    std::size_t length = CharLength(folded, pos);
    if (length == 1) folded[pos] = AsciiLower(folded[pos]);
    pos += length;
  }
  return folded;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  if (HasSingleBytesOnly(a) && HasSingleBytesOnly(b)) return EqualsIgnoringAsciiCase(a, b);
  return FoldCase(a) == FoldCase(b);
}
