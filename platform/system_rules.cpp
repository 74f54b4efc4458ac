#include "platform/system_rules.h"

#include "platform/lead_byte.h"

namespace {
bool NoLeadBytes(unsigned char) { return false; }
}  // namespace

const SystemRules& PosixRules() {
  // UTF-8 never has '/' inside a character, so paths are read byte by byte.
  static const SystemRules rules{'-', '/', false, NoLeadBytes};
  return rules;
}

const SystemRules& WindowsRules() {
  static const SystemRules rules{'/', '\\', true, IsShiftJisLeadByte};
  return rules;
}
