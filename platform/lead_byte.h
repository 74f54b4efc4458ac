#pragma once

// The Shift-JIS lead bytes 0x81-0x9F and 0xE0-0xFC, the same everywhere.
bool IsShiftJisLeadByte(unsigned char byte);

// The lead-byte test of the system's multibyte code page: the active code page
// on Windows, Shift-JIS elsewhere. Used on pin-list texts.
bool IsLeadByte(unsigned char byte);
