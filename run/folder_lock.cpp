/*
 * Polls for the lock file in the input folder until it is held, cannot be opened, or the wait is
 * over. The caller owns the returned lock and keeps other runs out for as long as it lives.
 */
#include "run/folder_lock.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/encoding.h"
#include "platform/path.h"
#include "report/message.h"
#include "report/report.h"

namespace {

// Short enough that runs follow each other closely, long enough to cost nothing.
constexpr std::chrono::milliseconds kPollInterval{100};

}  // namespace

std::unique_ptr<HeldLock> TakeFolderLock(Run& run) {
  const std::string path = JoinPath(run.input_folder, kFolderLockName, run.rules);
  const std::chrono::milliseconds start = run.host.Now();
  for (;;) {
    LockResult result = run.disk.TryLock(path);
    switch (result.attempt) {
      case LockAttempt::kHeld:
        return std::move(result.lock);
      case LockAttempt::kCannotOpen:
        ShowMessageBox(run, FillMessage(kCannotWrite, {SystemTextToMessage(path)}));
        return nullptr;
      case LockAttempt::kBusy:
        break;
    }
    // Checked only after an attempt, so even a wait of zero tries once.
    const std::chrono::milliseconds waited = run.host.Now() - start;
    if (waited >= run.lock_wait) {
      const std::string folder = run.input_folder.empty() ? "." : run.input_folder;
      ShowMessageBox(run, FillMessage(kFolderBusy, {SystemTextToMessage(folder)}));
      return nullptr;
    }
    // The cap makes the last attempt fall on the deadline: after 59,950 ms of 60,000 it sleeps 50
    // ms, not 100.
    run.host.Sleep(std::min(kPollInterval, run.lock_wait - waited));
  }
}
