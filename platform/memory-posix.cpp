/*
 * Heap tuning through glibc's malloc.h; each function is empty where its macro is undefined.
 */
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "platform/memory.h"

void ReleaseFreeMemory() {
#if defined(M_TRIM_THRESHOLD)
  malloc_trim(0);
#endif
}

void ShareOneHeap() {
#if defined(M_ARENA_MAX)
  mallopt(M_ARENA_MAX, 1);
#endif
}
