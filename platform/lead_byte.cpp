#include "platform/lead_byte.h"

#include "platform/system_rules.h"

bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsLeadByte(unsigned char byte) {
#ifdef _WIN32
  return NativeRules().is_lead_byte(byte);
#else
  // POSIX paths are UTF-8 and read byte by byte, but pin-list texts are Shift-JIS.
  return IsShiftJisLeadByte(byte);
#endif
}

LeadByteTable MakeLeadByteTable() {
  LeadByteTable table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    table[byte] = IsLeadByte(static_cast<unsigned char>(byte));
  }
  return table;
}
