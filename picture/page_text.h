// The page's own style and script, the same in every picture.
#pragma once

#include <string_view>

extern const std::string_view kPageStyle;
extern const std::string_view kPageScript;
