// The compare of two From-To lists (fromto -c OLD NEW): which wires the new
// list removed, added and changed, for the wire shop.
#pragma once

#include <functional>
#include <string_view>

#include "platform/services.h"
#include "report/run_state.h"

// Where a system with a console shows the report: Shift-JIS text, whole
// lines at a time. False when it could not be written.
using ConsoleOutput = std::function<bool(std::string_view)>;

// Exit codes as diff's, for this mode only.
inline constexpr int kCompareSame = 0;
inline constexpr int kCompareDiffers = 1;
inline constexpr int kCompareTrouble = 2;

// Compares the command line's two lists, as its profile writes them. The
// report goes to `console` where there is one; else into <NEW>.diff.txt
// beside the new list, shown in the viewer unless the command line says not
// to. Trouble writes nothing.
int RunCompare(const Services& services, const CommandLine& line, const ConsoleOutput& console);
