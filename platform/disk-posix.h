// The POSIX disk's background syncs, settable so that tests reach them with
// small files and can fail them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/disk.h"

struct PosixSyncs {
  // A file being written is synced on another thread each time this many
  // more bytes have been written.
  std::size_t stretch = std::size_t{8} << 20;
  // Forces a file's data to the disk; fsync, retried when interrupted.
  std::function<bool(int fd)> sync;
};

std::unique_ptr<Disk> MakePosixDisk(PosixSyncs syncs);
