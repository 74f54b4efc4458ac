/*
 * Finds the last separator in one scan from the front, and both the folder and the yes-or-no
 * answer rest on that scan. Going backwards would not do: whether a byte 0x5C is a trail byte
 * depends on the bytes before it.
 */
#include "platform/path.h"

namespace {

bool IsSeparator(char byte, const SystemRules& rules) {
  return byte == rules.separator || (rules.backslash_separates && (byte == '\\' || byte == '/'));
}

bool IsAsciiLetter(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

std::size_t FindLastSeparator(std::string_view path, const SystemRules& rules) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (rules.is_lead_byte(static_cast<unsigned char>(path[i]))) {
      ++i;  // the trail byte may be 0x5C without being a separator
    } else if (IsSeparator(path[i], rules)) {
      last = i;
    }
  }
  return last;
}

bool HasSeparator(std::string_view path, const SystemRules& rules) {
  return FindLastSeparator(path, rules) != std::string_view::npos;
}

std::string FolderOfPath(std::string_view path, const SystemRules& rules) {
  std::size_t last = FindLastSeparator(path, rules);
  if (last == std::string_view::npos) return {};
  // A root keeps its separator: "/x", "\\x", "C:\\x".
  bool root = last == 0 ||
              (rules.backslash_separates && last == 2 && path[1] == ':' && IsAsciiLetter(path[0]));
  // In "C:\\x" `last` is 2 and three bytes stay; in "a/b" it is 1 and one byte stays.
  return std::string(path.substr(0, root ? last + 1 : last));
}

std::string JoinPath(std::string_view folder, std::string_view name, const SystemRules& rules) {
  if (folder.empty()) return std::string(name);
  std::string joined(folder);
  // Added even when the folder ends in one: "/" and "a" give "//a".
  joined += rules.separator;
  joined += name;
  return joined;
}
