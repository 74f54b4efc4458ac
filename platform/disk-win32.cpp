#include "platform/disk.h"

std::unique_ptr<Disk> MakeRealDisk() { return nullptr; }
