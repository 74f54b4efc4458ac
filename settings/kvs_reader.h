// Reads the text of a .kvs settings file into a SettingsProfile.
#pragma once

#include <string>
#include <string_view>

#include "settings/profile.h"

enum class KvsError {
  kNone,
  kByteOrderMark,      // the file begins with the UTF-8 byte-order mark
  kBadLine,            // `line_number` and `line_text` tell which
  kMissingWorkFile,    // [Files] WorkFile absent or empty
  kMissingReportFile,  // [Files] ReportFile absent or empty
};

struct KvsResult {
  KvsError error = KvsError::kNone;
  int line_number = 0;    // 1-based, for kBadLine
  std::string line_text;  // the bad line without its CR/LF
};

// Fills `profile` from the file's bytes. On an error `profile` is unspecified.
KvsResult ParseKvs(std::string_view text, SettingsProfile& profile);
