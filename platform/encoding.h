// Conversions between the pin list's Shift-JIS (CP932) and the system's texts.
#pragma once

#include <string>
#include <string_view>

// Bytes that do not convert become '?'.
std::string ShiftJisToUtf8(std::string_view sjis);
// Bytes that do not convert become `replacement` (UTF-8) each.
std::string ShiftJisToUtf8(std::string_view sjis, std::string_view replacement);
// Characters Shift-JIS lacks, and invalid bytes, become '?'.
std::string Utf8ToShiftJis(std::string_view utf8);

// Whether every byte of `text` converts from Shift-JIS (CP932) as the
// conversions above take it; true when the system cannot tell.
bool ConvertsFromShiftJis(std::string_view text);

// A path or name from the command line or the file system, as it may appear in
// a message (Shift-JIS). Converted from UTF-8 on POSIX; unchanged on Windows.
// Control characters (bytes below 0x20, and 0x7F) become '?' on both: a file
// name with a line break must never split a line of the report.
std::string SystemTextToMessage(std::string_view text);

// The text with its control characters as '?'. No Shift-JIS trail byte is one.
inline std::string ControlCharactersShown(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}
// A path of the system as libraries that open files by UTF-8 paths take it:
// unchanged on POSIX; converted from the ANSI code page on Windows.
std::string SystemPathAsUtf8(std::string_view path);

// A file name from the profile (Shift-JIS) as the system names files.
// Converted to UTF-8 on POSIX; unchanged on Windows.
std::string ProfileTextToFileName(std::string_view sjis);
