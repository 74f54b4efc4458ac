// Path texts under a system's rules. Paths are byte strings, used as given.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_rules.h"

// Position of the last separator, or npos. Read character by character where
// the rules have lead bytes, so a trail byte 0x5C is never a separator.
std::size_t FindLastSeparator(std::string_view path, const SystemRules& rules);
bool HasSeparator(std::string_view path, const SystemRules& rules);

// The path without its last component; a root keeps its separator ("/",
// "C:\\"); empty when the path has no separator.
std::string FolderOfPath(std::string_view path, const SystemRules& rules);

// "folder<sep>name"; just the name when the folder is empty (current folder).
std::string JoinPath(std::string_view folder, std::string_view name, const SystemRules& rules);
