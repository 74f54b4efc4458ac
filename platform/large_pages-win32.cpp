#include "platform/large_pages.h"

// Large pages on Windows need a privilege that users do not have; small pages it is.
void PreferLargePages(const void*, std::size_t) {}

// The pages of a block the heap still owns are left to the working-set manager.
void ReleasePages(const void*, std::size_t) {}

// The Windows heap gives large free blocks back by itself.
void ReleaseFreeMemory() {}
