// The whole-run targets hand the plain pre-pass the pin list as the program
// itself reads it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/text_reader.h"

inline std::vector<std::string> LinesOnDisk(Disk& disk, const std::string& path) {
  std::vector<std::string> lines;
  std::unique_ptr<TextReader> reader = OpenTextReader(disk, path);
  for (std::string line; reader->ReadLine(line);) lines.push_back(line);
  return lines;
}
