#include "platform/lead_byte.h"

#include "platform/system_rules.h"

bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsLeadByte(unsigned char byte) { return NativeRules().is_lead_byte(byte); }
