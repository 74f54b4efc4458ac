// The byte-level helpers of pin-list lines against plain walks of the same
// rules: character search, quoted tokens, comma lists, row values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "pins/row_values.h"
#include "platform/lead_byte.h"
#include "xref/tokenize.h"

namespace {

// Positions where characters begin.
std::vector<bool> CharacterStarts(std::string_view text) {
  // One slot more than there are bytes, so the end of the text has an entry as well.
  std::vector<bool> starts(text.size() + 1, false);
  std::size_t pos = 0;
  while (pos < text.size()) {
    starts[pos] = true;
    // A lead byte takes the next byte with it, whatever that is, so a quote byte there starts no
    // character. If the lead byte is last, pos ends at size + 1.
    pos += IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
  }
  starts[text.size()] = pos == text.size();
  return starts;
}

// Character starts are counted from the beginning of the text, not from start. With a lead byte at
// 0 and a quote at 1, a search for the quote from 1 finds nothing there.
std::ptrdiff_t PlainFind(std::ptrdiff_t start, std::string_view text, char byte,
                         const std::vector<bool>& starts) {
  for (std::ptrdiff_t pos = start < 0 ? 0 : start; pos < static_cast<std::ptrdiff_t>(text.size());
       ++pos) {
    bool single = starts[pos] && !IsLeadByte(static_cast<unsigned char>(text[pos]));
    if (single && text[pos] == byte) return pos;
  }
  return -1;
}

void CheckTokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t count = SplitQuotedTokens(line, tokens);
  FUZZ_CHECK(count == tokens.size());
  // The rule as written: each search from the byte after the last quote, over the whole line.
  std::vector<std::string> plain;
  // This walk relies on FindCharFrom, which the entry point has already compared with PlainFind on
  // the same text.
  std::ptrdiff_t from = 0;
  for (;;) {
    std::ptrdiff_t open = FindCharFrom(from, line, '"');
    if (open < 0) break;
    std::ptrdiff_t close = FindCharFrom(open + 1, line, '"');
    // An opening quote without a partner gives no token: a"b"c"d yields only "b", quotes included.
    if (close < 0) break;
    plain.emplace_back(line.substr(open, close - open + 1));
    from = close + 1;
  }
  FUZZ_CHECK(tokens == plain);
  for (const std::string& token : tokens) {
    FUZZ_CHECK(token.size() >= 2 && token.front() == '"' && token.back() == '"');
  }
}

void CheckRowValues(std::string_view line, int column_count) {
  RowValues values;
  SplitRowValues(line, column_count, values);
  // Pieces cut at every quote byte, at most 256, the last one running to the next quote.
  std::vector<std::string_view> pieces;
  std::size_t pos = 0;
  // The <= lets a line that ends in a quote, or an empty line, still give a last empty piece.
  while (pieces.size() < kMaxPieces && pos <= line.size()) {
    // A plain byte search: unlike in the token rule, a quote after a lead byte cuts too.
    std::size_t quote = line.find('"', pos);
    if (quote == std::string_view::npos) {
      pieces.push_back(line.substr(pos));
      pos = line.size() + 1;
    } else {
      pieces.push_back(line.substr(pos, quote - pos));
      pos = quote + 1;
    }
  }
  for (int i = 0; i < static_cast<int>(values.size()); ++i) {
    // Quoted text lands in the odd pieces: "A","B" cuts into empty, A, comma, B, empty, so value 0
    // is piece 1 and value 1 is piece 3.
    std::size_t piece = 2 * static_cast<std::size_t>(i) + 1;
    std::string_view expected =
        i < column_count && piece < pieces.size() ? pieces[piece] : std::string_view();
    // Slots at or past column_count are compared too and must be empty.
    FUZZ_CHECK(values[i] == expected);
  }
  std::string_view stripped = StripLineEnd(line);
  // Stripping may only drop bytes at the end, so the result must be a prefix of the line.
  FUZZ_CHECK(line.substr(0, stripped.size()) == stripped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const char byte = static_cast<char>(data[0]);
  const std::ptrdiff_t start = data[1];
  // Gives 0 to 139 columns, more than 256 pieces can fill: the last odd piece, 255, belongs to
  // value 127.
  const int column_count = data[2] % 140;
  std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

  std::vector<bool> starts = CharacterStarts(text);
  std::ptrdiff_t found = FindCharFrom(start, text, byte);
  std::ptrdiff_t expected =
      start >= static_cast<std::ptrdiff_t>(text.size()) ? -1 : PlainFind(start, text, byte, starts);
  FUZZ_CHECK(found == expected);

  CheckTokens(text);
  CheckRowValues(text, column_count);

  std::string folded = FoldCase(text);
  FUZZ_CHECK(folded.size() == text.size());
  FUZZ_CHECK(EqualsIgnoringCase(text, folded));
  // Folding twice must change nothing more.
  FUZZ_CHECK(FoldCase(folded) == folded);
  return 0;
}
