#include <windows.h>

#include "platform/encoding.h"
#include "platform/utf8.h"

namespace {

constexpr UINT kShiftJis = 932;

int Size(std::size_t size) { return static_cast<int>(size); }

// Windows gives the single bytes 0x80, 0xA0 and 0xFD-0xFF characters (U+0080
// and four of private use) that Shift-JIS does not have; they are refused both
// ways, as iconv refuses them on POSIX.
bool IsNonShiftJisByte(unsigned char byte) { return byte == 0x80 || byte == 0xA0 || byte >= 0xFD; }
bool IsNonShiftJisCharacter(wchar_t c) { return c == 0x80 || (c >= 0xF8F0 && c <= 0xF8F3); }
bool HasNonShiftJisCharacter(const std::wstring& wide) {
  for (wchar_t c : wide) {
    if (IsNonShiftJisCharacter(c)) return true;
  }
  return false;
}

std::string WideToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), Size(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), Size(wide.size()), result.data(), size, nullptr,
                        nullptr);
  }
  return result;
}

// Converts `text` from `code_page` in one go; false when a byte does not convert.
bool ToWide(UINT code_page, std::string_view text, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return true;
  int size = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), Size(text.size()),
                                 nullptr, 0);
  if (size <= 0) return false;
  wide.resize(static_cast<std::size_t>(size));
  return MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), Size(text.size()),
                             wide.data(), size) == size;
}

// Converts to Shift-JIS in one go; false when a character has no Shift-JIS
// form. No best fit: 'é' must not turn into 'e'.
bool WideToShiftJis(const std::wstring& wide, std::string& sjis) {
  sjis.clear();
  if (wide.empty()) return true;
  if (HasNonShiftJisCharacter(wide)) return false;
  BOOL used_default = FALSE;
  int size = WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), Size(wide.size()),
                                 nullptr, 0, nullptr, &used_default);
  if (size <= 0 || used_default) return false;
  sjis.resize(static_cast<std::size_t>(size));
  return WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), Size(wide.size()),
                             sjis.data(), size, nullptr, &used_default) == size &&
         !used_default;
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view sjis) { return ShiftJisToUtf8(sjis, "?"); }

std::string ShiftJisToUtf8(std::string_view sjis, std::string_view replacement) {
  std::wstring wide;
  if (ToWide(kShiftJis, sjis, wide) && !HasNonShiftJisCharacter(wide)) return WideToUtf8(wide);
  // Character by character, so each byte that does not convert is one replacement.
  std::wstring all, one, replacement_wide;
  ToWide(CP_UTF8, replacement, replacement_wide);
  for (std::size_t i = 0; i < sjis.size();) {
    std::size_t length =
        IsDBCSLeadByteEx(kShiftJis, static_cast<BYTE>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
    if (!(length == 1 && IsNonShiftJisByte(static_cast<unsigned char>(sjis[i]))) &&
        ToWide(kShiftJis, sjis.substr(i, length), one)) {
      all += one;
      i += length;
    } else {
      all += replacement_wide;
      ++i;
    }
  }
  return WideToUtf8(all);
}

bool ConvertsFromShiftJis(std::string_view text) {
  std::wstring wide;
  return ToWide(kShiftJis, text, wide) && !HasNonShiftJisCharacter(wide);
}

std::string Utf8ToShiftJis(std::string_view utf8) {
  std::wstring wide;
  std::string sjis;
  if (ToWide(CP_UTF8, utf8, wide) && WideToShiftJis(wide, sjis)) return sjis;
  // Character by character: one '?' for a character Shift-JIS lacks, one for
  // each byte of broken UTF-8.
  std::string result, one;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = Utf8CharacterLength(utf8.substr(i));
    if (length == 0) {
      result += '?';
      ++i;
      continue;
    }
    bool converted = ToWide(CP_UTF8, utf8.substr(i, length), wide) && WideToShiftJis(wide, one);
    result += converted ? one : std::string("?");
    i += length;
  }
  return result;
}

std::string SystemTextToMessage(std::string_view text) {
  return ControlCharactersShown(std::string(text));
}

std::string SystemPathAsUtf8(std::string_view path) {
  std::wstring wide;
  return ToWide(CP_ACP, path, wide) ? WideToUtf8(wide) : std::string();
}

std::string ProfileTextToFileName(std::string_view sjis) { return std::string(sjis); }
