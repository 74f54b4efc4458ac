// Runs in one folder take turns: they share its work and report files, and a
// second start of a conversion must find the first one's result in place.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/disk.h"
#include "platform/services.h"

// How long a run waits for another run in its folder to let go of the
// folder's lock (the messages say so).
inline constexpr std::chrono::seconds kFolderLockWait{60};

// One name for every profile, so that all runs in a folder meet on it. The
// file is never renamed or deleted: a lock on a file that is goes with it.
inline constexpr char kFolderLockName[] = "fromto.lock";

// Takes the lock of the pin list's folder `folder`, waiting for up to `wait`
// while another run holds it. Null, with its message shown, when it could not
// be had; nothing else was touched then.
std::unique_ptr<HeldLock> TakeFolderLock(const Services& services, const std::string& folder,
                                         std::chrono::milliseconds wait);
