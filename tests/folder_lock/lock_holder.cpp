// Holds a folder's lock file as a run of fromto does, for the end-to-end tests:
//   lock_holder LOCK_FILE SECONDS MARKER  takes the lock (waiting for it),
//       writes the file MARKER, holds the lock SECONDS seconds and ends;
//   lock_holder LOCK_FILE                 exit code 0 when the lock is free
//       (taken and let go at once), 2 when another holds it, 1 on failure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/disk.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: lock_holder LOCK_FILE [SECONDS MARKER]\n");
    return 1;
  }
  std::unique_ptr<Disk> disk = MakeRealDisk();
  LockResult result = disk->TryLock(argv[1]);
  if (argc == 2) {
    return result.attempt == LockAttempt::kHeld ? 0 : result.attempt == LockAttempt::kBusy ? 2 : 1;
  }
  for (int tries = 0; result.attempt == LockAttempt::kBusy && tries < 6000; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    result = disk->TryLock(argv[1]);
  }
  if (result.attempt != LockAttempt::kHeld) return 1;
  std::unique_ptr<WritableFile> marker = disk->OpenForWriting(argv[3], WriteMode::kTruncate);
  if (!marker || !marker->Close()) return 1;
  std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[2])));
  return 0;
}
