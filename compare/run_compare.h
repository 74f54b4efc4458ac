// The compare of two From-To lists (fromto -c OLD NEW): which wires the new
// list removed, added and changed, for the wire shop.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

// What a compare is asked, of all the command line says.
struct CompareRequest {
  // OLD and NEW: the arguments after the switch, fewer when the command line
  // ends before.
  std::vector<std::string> list_paths;
  std::string stray_path;  // a further path, which the compare refuses
  std::string profile_name = "DEDODERA";
  bool show_result = true;
};

// Where a system with a console shows the report: Shift-JIS text, whole
// lines at a time. False when it could not be written.
using ConsoleOutput = std::function<bool(std::string_view)>;

// Exit codes as diff's, for this mode only.
inline constexpr int kCompareSame = 0;
inline constexpr int kCompareDiffers = 1;
inline constexpr int kCompareTrouble = 2;

// Compares the request's two lists, as its profile writes them. The report
// goes to `console` where there is one; else into <NEW>.diff.txt beside the
// new list, shown in the viewer unless the request says not to. Trouble
// writes nothing.
int RunCompare(const Services& services, const CompareRequest& line, const ConsoleOutput& console);
