/*
 * Builds the message in one pass from left to right, sending each value straight to the output, so
 * inserted text is not scanned again.
 */
#include "report/message.h"

std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  auto value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '%' at the end, before another letter, or with no value left is copied as it stands;
    // surplus values are ignored.
    if (pattern[i] == '%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == 's' || pattern[i + 1] == 'd') && value != values.end()) {
      text += *value++;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}
