// The comparison library's text orders: natural order, digit runs by value.
#pragma once

#include <string>
#include <string_view>

// Sort keys for the orders of sub-nets and sheets: texts order as their keys
// in byte order, and texts with equal keys as their own bytes, so that only
// identical texts are equal. Sorting many texts by keys compares bytes instead
// of walking digit runs at every comparison. An absent text is the empty text.
// Each appends the key of `text` to `key`.
void AppendNetTextSortKey(std::string_view text, std::string& key);
void AppendPageTextSortKey(std::string_view text, std::string& key);
