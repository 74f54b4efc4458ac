// The comparison library's text orders: natural order, digit runs by value.
#pragma once

#include <string>
#include <string_view>

// Negative when a sorts first, 0 only for identical texts. An absent text is
// passed as the empty text.
int CompareNetText(std::string_view a, std::string_view b);
int ComparePageText(std::string_view a, std::string_view b);

// Sort keys for the same orders: texts order as their keys in byte order, and
// texts with equal keys as their own bytes. Sorting many texts by keys
// compares bytes instead of walking digit runs at every comparison.
std::string NetTextSortKey(std::string_view text);
std::string PageTextSortKey(std::string_view text);
