#include "platform/large_pages.h"

// Large pages on Windows need a privilege that users do not have; small pages it is.
void PreferLargePages(const void*, std::size_t) {}
