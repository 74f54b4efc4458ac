#include "platform/memory.h"

// The Windows heap gives large free blocks back by itself.
void ReleaseFreeMemory() {}

// Its threads share the process heap already.
void ShareOneHeap() {}
