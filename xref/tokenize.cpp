#include "xref/tokenize.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/byte_scan.h"
#include "platform/lead_byte.h"
#include "settings/ascii.h"

namespace {

std::size_t CharLength(std::string_view text, std::size_t pos) {
  return LeadBytes()[static_cast<unsigned char>(text[pos])] ? 2 : 1;
}

std::uint64_t QuoteBytes(std::uint64_t word) { return BytesEqualTo(word, '"'); }

}  // namespace

bool IsWhiteSpace(unsigned char byte) { return IsAsciiWhiteSpace(static_cast<char>(byte)); }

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

// Splits up to `limit` tokens; `stray` counts the quote bytes passed that
// are no token's own.
std::size_t Split(std::string_view line, std::vector<std::string_view>& tokens, std::size_t limit,
                  std::size_t& stray) {
  tokens.clear();
  // The quote bytes are found eight at a time, double-byte text and all; only
  // one after a byte that may begin a character is looked at more closely.
  // (No code page has the quote among its lead bytes.)
  const LeadByteTable& lead = LeadBytes();
  const char* const data = line.data();
  std::size_t open = std::string_view::npos;
  std::size_t left = limit;  // tokens until the limit
  // True once the limit is reached.
  auto quote = [&](std::size_t at) {
    if (at > 0 && lead[static_cast<unsigned char>(data[at - 1])] &&
        FollowsLeadByte(line, at, lead)) {
      ++stray;
      return false;  // the second byte of a character
    }
    if (open == std::string_view::npos) {
      open = at;
      return false;
    }
    tokens.emplace_back(data + open, at + 1 - open);
    open = std::string_view::npos;
    return --left == 0;
  };
  std::size_t pos = 0;
  for (; kScanByWords && pos + 8 <= line.size(); pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + pos, sizeof word);
    for (std::uint64_t quotes = QuoteBytes(word); quotes != 0; quotes &= quotes - 1) {
      if (quote(pos + FirstByteFound(quotes))) {
        return tokens.size();
      }
    }
  }
  for (; pos < line.size(); ++pos) {
    if (line[pos] == '"' && quote(pos)) return tokens.size();
  }
  if (open != std::string_view::npos) ++stray;
  return tokens.size();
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

std::size_t SplitCommaList(std::string_view text, std::vector<std::string>& items) {
  items.clear();
  text = TrimEnd(text);
  while (!text.empty()) {
    std::ptrdiff_t comma = FindCharFrom(0, text, ',');
    std::string_view item = text;
    if (comma >= 0) {
      item = text.substr(0, comma);
      text.remove_prefix(comma + 1);
    } else {
      text = {};
    }
    item = Trim(item);
    if (!item.empty()) items.emplace_back(item);
  }
  return items.size();
}

std::string_view TrimEnd(std::string_view text) {
  // A blank that is the second byte of a double-byte character stays.
  std::size_t end = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t length = CharLength(text, pos);
    if (length == 2 || !IsWhiteSpace(static_cast<unsigned char>(text[pos]))) {
      end = std::min(pos + length, text.size());
    }
    pos += length;
  }
  return text.substr(0, end);
}

std::string_view Trim(std::string_view text) {
  // White space bytes are never lead bytes, so the front needs no walk.
  std::size_t begin = 0;
  while (begin < text.size() && IsWhiteSpace(static_cast<unsigned char>(text[begin]))) ++begin;
  return TrimEnd(text.substr(begin));
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  std::size_t pos = 0;
  while (pos < folded.size()) {
    std::size_t length = CharLength(folded, pos);
    if (length == 1 && folded[pos] >= 'A' && folded[pos] <= 'Z') {
      folded[pos] = static_cast<char>(folded[pos] - 'A' + 'a');
    }
    pos += length;
  }
  return folded;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

bool HasWholeCharacters(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) pos += CharLength(text, pos);
  return pos == text.size();
}
