#include <errno.h>
#include <iconv.h>

#include <algorithm>

#include "platform/encoding.h"
#include "platform/utf8.h"

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One converter per direction, opened at its first use and kept: opening one
// loads the system's conversion modules, which takes memory, and the memory
// message must still read right when memory has run out. A failed opening is
// tried again at the next use.
iconv_t Converter(iconv_t& kept, const char* to, const char* from) {
  if (kept == kNoConverter) kept = iconv_open(to, from);
  if (kept != kNoConverter) iconv(kept, nullptr, nullptr, nullptr, nullptr);  // initial state
  return kept;
}

// Converts with `cd`; at each spot it cannot convert, `skip` tells how many
// input bytes one `replacement` stands for.
std::string Convert(iconv_t cd, std::string_view text, std::size_t (*skip)(std::string_view rest),
                    std::string_view replacement = "?") {
  std::string result;
  if (cd == kNoConverter) {
    // Without the converter only ASCII can be trusted.
    for (char byte : text) {
      if (static_cast<unsigned char>(byte) < 0x80) {
        result += byte;
      } else {
        result += replacement;
      }
    }
    return result;
  }
  result.resize(text.size() * 3 + 16);
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  std::size_t used = 0;
  while (in_left > 0) {
    char* out = result.data() + used;
    std::size_t out_left = result.size() - used;
    std::size_t converted = iconv(cd, &in, &in_left, &out, &out_left);
    int error = errno;
    used = result.size() - out_left;
    if (converted != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) {
      result.resize(result.size() * 2);
      continue;
    }
    // EILSEQ, or EINVAL for a character cut off at the end.
    std::size_t bad = std::max<std::size_t>(1, std::min(in_left, skip({in, in_left})));
    if (result.size() - used < replacement.size()) result.resize(result.size() * 2);
    result.replace(used, replacement.size(), replacement);
    used += replacement.size();
    in += bad;
    in_left -= bad;
  }
  result.resize(used);
  return result;
}

std::size_t OneByte(std::string_view) { return 1; }

// A character the target lacks is one '?'; each byte of broken UTF-8 is one.
std::size_t Utf8Unit(std::string_view rest) {
  return std::max<std::size_t>(1, Utf8CharacterLength(rest));
}

// Kept for the conversion and for the test of whether a text converts.
iconv_t FromShiftJis() {
  static iconv_t kept = kNoConverter;
  return Converter(kept, "UTF-8", "CP932");
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view sjis) { return ShiftJisToUtf8(sjis, "?"); }

std::string ShiftJisToUtf8(std::string_view sjis, std::string_view replacement) {
  return Convert(FromShiftJis(), sjis, OneByte, replacement);
}

bool ConvertsFromShiftJis(std::string_view text) {
  const iconv_t cd = FromShiftJis();
  if (cd == kNoConverter) return true;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  std::string out(16 * 1024, '\0');
  while (in_left > 0) {
    char* to = out.data();
    std::size_t out_left = out.size();
    if (iconv(cd, &in, &in_left, &to, &out_left) != static_cast<std::size_t>(-1)) return true;
    if (errno != E2BIG) return false;
  }
  return true;
}

std::string Utf8ToShiftJis(std::string_view utf8) {
  static iconv_t kept = kNoConverter;
  return Convert(Converter(kept, "CP932", "UTF-8"), utf8, Utf8Unit);
}

std::string SystemTextToMessage(std::string_view text) {
  return ControlCharactersShown(Utf8ToShiftJis(text));
}

std::string SystemPathAsUtf8(std::string_view path) { return std::string(path); }

std::string ProfileTextToFileName(std::string_view sjis) { return ShiftJisToUtf8(sjis); }
