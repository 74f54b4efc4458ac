// The page's own style and script, the same in every picture: picture/page.css
// and picture/page.js, built in by picture/embed.cmake.
#pragma once

#include <string_view>

extern const std::string_view kPageStyle;
extern const std::string_view kPageScript;
