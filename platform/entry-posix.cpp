#include "platform/entry.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(M_MMAP_THRESHOLD)
  // glibc raises its mapping threshold each time a large block is freed;
  // blocks of up to 32 MB then come from the heap and stay there, freed or
  // not, adding a tenth to a large run's peak of memory. A fixed threshold
  // keeps mapping them, and gives them back when they go.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  ProgramStart start;
  start.argc = argc;
  start.argv = argv;
  start.console = true;
  return ProgramMain(start);
}
