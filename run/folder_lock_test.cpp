/*
 * Checks the folder lock against a fake disk and a fake clock, so a full minute of waiting costs
 * no real time. Another run is played by putting the lock file's path into the disk's locked set.
 */
#include "run/folder_lock.h"

#include <gtest/gtest.h>

#include "platform/disk_fake.h"
#include "platform/host_fake.h"
#include "report/message.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The disk and host must outlive the lock that Take returns, so a test keeps that lock in a local
// declared after the fixture.
struct Fixture {
  FakeDisk disk;
  FakeHost host;
  std::string folder;

  explicit Fixture(std::string lock_folder = "/w") : folder(std::move(lock_folder)) {}
  std::unique_ptr<HeldLock> Take() {
    return TakeFolderLock(Services{disk, host, PosixRules()}, folder, kFolderLockWait);
  }
};

TEST(FolderLockTest, FileInThePinListsFolderHeldUntilReleased) {
  struct Case {
    std::string folder;
    const SystemRules& rules;
    std::string lock_file;
  };
  const Case cases[] = {
      {"/w", PosixRules(), "/w/fromto.lock"},
      {"", PosixRules(), "fromto.lock"},  // the current folder
      {"C:\\w", WindowsRules(), "C:\\w\\fromto.lock"},
  };
  for (const Case& c : cases) {
    FakeDisk disk;
    FakeHost host;
    std::unique_ptr<HeldLock> lock =
        TakeFolderLock(Services{disk, host, c.rules}, c.folder, kFolderLockWait);
    ASSERT_TRUE(lock) << c.lock_file;
    EXPECT_EQ(disk.files, (std::map<std::string, std::string>{{c.lock_file, ""}}));
    // Held while the returned object lives; the reset below is what releases it.
    EXPECT_EQ(disk.locked, std::set<std::string>{c.lock_file});
    EXPECT_EQ(host.now, milliseconds(0));
    lock.reset();
    EXPECT_TRUE(disk.locked.empty());
    EXPECT_EQ(disk.files.count(c.lock_file), 1u);  // never deleted
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST(FolderLockTest, WaitsForAnotherRunToLetGo) {
  // One short wait, and one just inside the limit of 60 s.
  for (seconds held_for : {seconds(1), seconds(59)}) {
    Fixture f;
    f.disk.locked.insert("/w/fromto.lock");
    // Runs during the fake sleep and lets the other run go once the clock has reached its time.
    f.host.on_sleep = [&] {
      if (f.host.now >= held_for) f.disk.locked.clear();
    };
    std::unique_ptr<HeldLock> lock = f.Take();
    ASSERT_TRUE(lock) << held_for.count();
    EXPECT_GE(f.host.now, held_for);
    // A release is noticed at the next poll, so at most one interval of 100 ms late.
    EXPECT_LE(f.host.now, held_for + milliseconds(100));
    EXPECT_TRUE(f.host.messages.empty());
  }
}

TEST(FolderLockTest, GivesUpAfterSixtySecondsWithItsMessage) {
  struct Case {
    std::string folder;
    std::string shown;
  };
  for (const Case& c : {Case{"/w", "/w"}, Case{"", "."}}) {
    Fixture f(c.folder);
    f.disk.locked.insert(c.folder.empty() ? "fromto.lock" : "/w/fromto.lock");
    EXPECT_FALSE(f.Take());
    // The clock stops exactly at the limit, not one interval past it.
    EXPECT_EQ(f.host.now, seconds(60));
    EXPECT_EQ(f.host.messages, std::vector<std::string>{FillMessage(kFolderBusy, {c.shown})});
    EXPECT_EQ(f.disk.locked.size(), 1u);  // the other run's, untouched
  }
}

TEST(FolderLockTest, ALockFileThatCannotBeOpenedStopsAtOnce) {
  Fixture f;
  // Only the lock operation fails.
  f.disk.fail = [](DiskOp op, const std::string&) { return op == DiskOp::kLock; };
  EXPECT_FALSE(f.Take());
  // No time has passed: this failure is not retried.
  EXPECT_EQ(f.host.now, milliseconds(0));
  EXPECT_EQ(f.host.messages,
            std::vector<std::string>{FillMessage(kCannotWrite, {"/w/fromto.lock"})});
  EXPECT_TRUE(f.disk.files.empty());
}

}  // namespace
