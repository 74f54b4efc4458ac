// Byte-level helpers for pin-list lines, codes and sub-nets. Every search
// walks the text character by character, so the second byte of a double-byte
// character is never taken for a quote or a letter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Position of the first single-byte character equal to `byte` at or after
// `start`, or -1. A start inside a double-byte character searches from the
// character after it.
std::ptrdiff_t FindCharFrom(std::ptrdiff_t start, std::string_view text, char byte);

// The double-quoted segments of a line, quotes included, left to right. An
// opening quote without a closing one gives no token. The views point into
// `line`; splitting stops once there are `limit` tokens.
std::size_t SplitQuotedTokens(std::string_view line, std::vector<std::string_view>& tokens,
                              std::size_t limit = SIZE_MAX);
std::size_t SplitQuotedTokens(std::string_view line, std::vector<std::string>& tokens);
// Every token of `line`; `stray` gets how many of its quote bytes are no
// token's own: second bytes of characters, and a quote left open at the end.
std::size_t SplitAllQuotedTokens(std::string_view line, std::vector<std::string_view>& tokens,
                                 std::size_t& stray);

// A token's text between its quotes, which every token has: no bounds to
// check on a million rows.
inline std::string_view TokenText(std::string_view token) {
  return std::string_view(token.data() + 1, token.size() - 2);
}

// ASCII letters of single-byte characters in lower case; two texts are equal
// ignoring letter case exactly when their folded forms are equal.
std::string FoldCase(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
