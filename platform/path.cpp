#include "platform/path.h"

std::size_t FindLastSeparator(std::string_view, const SystemRules&) {
  return std::string_view::npos;
}
bool HasSeparator(std::string_view, const SystemRules&) { return false; }
std::string FolderOfPath(std::string_view, const SystemRules&) { return {}; }
std::string JoinPath(std::string_view folder, std::string_view name, const SystemRules& rules) {
  if (folder.empty()) return std::string(name);
  return std::string(folder) + rules.separator + std::string(name);
}
