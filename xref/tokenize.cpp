#include "xref/tokenize.h"

#include <algorithm>

#include "platform/lead_byte.h"

namespace {

std::size_t CharLength(std::string_view text, std::size_t pos) {
  return LeadBytes()[static_cast<unsigned char>(text[pos])] ? 2 : 1;
}

}  // namespace

bool IsWhiteSpace(unsigned char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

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

std::size_t SplitQuotedTokens(std::string_view line, std::vector<std::string_view>& tokens,
                              std::size_t limit) {
  tokens.clear();
  // One walk over the line, character by character, pairing the quotes.
  const LeadByteTable& lead = LeadBytes();
  std::size_t open = std::string_view::npos;
  std::size_t pos = 0;
  while (pos < line.size()) {
    auto byte = static_cast<unsigned char>(line[pos]);
    if (byte != '"') {
      pos += lead[byte] ? 2 : 1;
      continue;
    }
    if (open == std::string_view::npos) {
      open = pos;
    } else {
      tokens.push_back(line.substr(open, pos + 1 - open));
      if (tokens.size() == limit) break;
      open = std::string_view::npos;
    }
    ++pos;
  }
  return tokens.size();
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
