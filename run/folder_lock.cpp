/*
 * Takes a folder's lock by polling: it tries, and while the lock is busy sleeps briefly and tries
 * again until the wait is used up. A lock file that cannot be opened ends the attempt at once.
 * Either failure shows its message before null is returned.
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

std::unique_ptr<HeldLock> TakeFolderLock(const Services& services, const std::string& folder,
                                         std::chrono::milliseconds wait) {
  const std::string path = JoinPath(folder, kFolderLockName, services.rules);
  const std::chrono::milliseconds start = services.host.Now();
  for (;;) {
    LockResult result = services.disk.TryLock(path);
    switch (result.attempt) {
      case LockAttempt::kHeld:
        return std::move(result.lock);
      case LockAttempt::kCannotOpen:
        ShowMessageBox(services.host, FillMessage(kCannotWrite, {SystemTextToMessage(path)}));
        return nullptr;
      case LockAttempt::kBusy:
        break;
    }
    const std::chrono::milliseconds waited = services.host.Now() - start;
    // Tested only after a try, so even a wait of zero makes one attempt.
    if (waited >= wait) {
      // An empty folder means the current one.
      const std::string shown = folder.empty() ? "." : folder;
      ShowMessageBox(services.host, FillMessage(kFolderBusy, {SystemTextToMessage(shown)}));
      return nullptr;
    }
    // Cut to the time left, so the wait is not overrun by a full interval.
    services.host.Sleep(std::min(kPollInterval, wait - waited));
  }
}
