/*
 * Differs from WindowsRules() in one field: lead bytes are those of the active code page.
 */
#include <windows.h>

#include "platform/system_rules.h"

namespace {
bool ActiveCodePageLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != 0; }
}  // namespace

const SystemRules& NativeRules() {
  static const SystemRules rules{'/', '\\', true, ActiveCodePageLeadByte};
  return rules;
}
