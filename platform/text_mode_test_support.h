// What the tests compare files with: a text as the platform's text mode puts
// it on the disk.
#pragma once

#include <string>
#include <string_view>

// Each LF as CR LF.
inline std::string OnDisk(std::string_view text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}
