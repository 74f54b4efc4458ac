// The comparison library's text orders: natural order, digit runs by value.
#pragma once

#include <string_view>

// Negative when a sorts first, 0 only for identical texts. An absent text is
// passed as the empty text.
int CompareNetText(std::string_view a, std::string_view b);
int ComparePageText(std::string_view a, std::string_view b);
