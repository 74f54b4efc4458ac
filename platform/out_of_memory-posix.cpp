#include <errno.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "platform/encoding.h"
#include "platform/out_of_memory.h"

namespace {

// Converted beforehand: there may be no memory left when it is shown. Null
// when memory ran out before it could be made: then there is nothing to show.
const std::string* shown = nullptr;

[[noreturn]] void EndProcess() {
  if (!EndingForLackOfMemory()) std::abort();
  std::string_view text = shown ? std::string_view(*shown) : std::string_view();
  while (!text.empty()) {
    ssize_t count = write(STDERR_FILENO, text.data(), text.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.remove_prefix(static_cast<std::size_t>(count));
  }
  _exit(1);
}

}  // namespace

void EndOnOutOfMemory(std::string_view message) {
  // First, for the conversion itself can run out.
  std::set_terminate(EndProcess);
  static const std::string text = "fromto: " + ShiftJisToUtf8(message);
  shown = &text;
}
