// The conventions that differ between the systems, as plain data, so code
// that follows them can be tested on one system under the other's rules.
#pragma once

struct SystemRules {
  char switch_char;                     // '/' on Windows, '-' on POSIX
  char separator;                       // the separator used to build paths
  bool backslash_separates;             // Windows: '\\' and '/' both separate
  bool (*is_lead_byte)(unsigned char);  // for reading paths character by character
};

const SystemRules& NativeRules();
const SystemRules& PosixRules();
const SystemRules& WindowsRules();  // with the fixed Shift-JIS lead bytes
