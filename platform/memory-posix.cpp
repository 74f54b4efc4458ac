#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "platform/memory.h"

void ReleaseFreeMemory() {
#if defined(M_TRIM_THRESHOLD)
  malloc_trim(0);
#endif
}
