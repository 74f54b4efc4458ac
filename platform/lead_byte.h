#pragma once

#include <array>

// The Shift-JIS lead bytes 0x81-0x9F and 0xE0-0xFC, the same everywhere.
bool IsShiftJisLeadByte(unsigned char byte);

// The lead-byte test of the system's multibyte code page: the active code page
// on Windows, Shift-JIS elsewhere. Used on pin-list texts.
bool IsLeadByte(unsigned char byte);

// IsLeadByte of every byte value, worked out once: loops over whole pin-list
// lines look bytes up here instead of calling it for each.
using LeadByteTable = std::array<bool, 256>;
LeadByteTable MakeLeadByteTable();
inline const LeadByteTable& LeadBytes() {
  static const LeadByteTable table = MakeLeadByteTable();
  return table;
}
