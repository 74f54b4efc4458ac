#include <windows.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "platform/out_of_memory.h"

namespace {

// Copied beforehand: there may be no memory left when it is shown. Null
// when memory ran out before it could be made: then there is nothing to show.
const std::string* shown = nullptr;

[[noreturn]] void EndProcess() {
  if (!EndingForLackOfMemory()) std::abort();
  if (shown) MessageBoxA(nullptr, shown->c_str(), nullptr, MB_ICONINFORMATION | MB_OK);
  ExitProcess(1);
}

}  // namespace

void EndOnOutOfMemory(std::string_view message) {
  // First, for the copy itself can run out.
  std::set_terminate(EndProcess);
  static const std::string text(message);
  shown = &text;
}
