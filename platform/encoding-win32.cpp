#include "platform/encoding.h"

std::string ShiftJisToUtf8(std::string_view sjis) { return std::string(sjis); }
std::string Utf8ToShiftJis(std::string_view utf8) { return std::string(utf8); }
std::string SystemTextToMessage(std::string_view text) { return std::string(text); }
std::string ProfileTextToFileName(std::string_view sjis) { return std::string(sjis); }
