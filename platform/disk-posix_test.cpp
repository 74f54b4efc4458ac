// The POSIX disk's syncs on another thread, with a stretch small enough for a
// test file and syncs that fail on demand.
#include "platform/disk-posix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <utility>

namespace {

TEST(PosixDiskTest, AFailedSyncFailsTheFile) {
  struct Case {
    const char* name;
    int failing_sync;  // counted from 1; 0 for none
    std::size_t bytes;
    bool complete;
  };
  // With a stretch of 1000 bytes, 3500 bytes start syncs on another thread,
  // the first at 1000 bytes; 500 bytes start none, so their one sync is the final one.
  const Case cases[] = {
      {"no failure", 0, 3500, true},
      {"the first sync, on another thread", 1, 3500, false},
      {"the second sync, on another thread or the final one", 2, 3500, false},
      {"the final sync", 1, 500, false},
  };
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fromto-sync-" + std::to_string(getpid()));
  std::filesystem::create_directory(folder);
  for (const Case& c : cases) {
    std::atomic<int> syncs = 0;
    PosixSyncs tuning;
    tuning.stretch = 1000;
    tuning.sync = [&](int fd) { return ++syncs != c.failing_sync && fsync(fd) == 0; };
    std::unique_ptr<Disk> disk = MakePosixDisk(tuning);
    std::unique_ptr<WritableFile> file =
        disk->OpenForWriting((folder / "f").string(), WriteMode::kTruncate);
    ASSERT_TRUE(file) << c.name;
    // Written in small pieces, as the text writer does.
    bool written = true;
    for (std::size_t at = 0; at < c.bytes; at += 100) {
      written = file->Write(std::string(100, 'x')) && written;
    }
    const bool synced = file->Sync();
    const bool closed = file->Close();
    EXPECT_EQ(written && synced && closed, c.complete) << c.name;
    EXPECT_GE(syncs.load(), c.failing_sync) << c.name;
  }
  std::filesystem::remove_all(folder);
}

// A pin list that is a symbolic link: the replacement takes the link's place
// as a regular file, and the file it pointed to stays as it was.
TEST(PosixDiskTest, ReplacingALinkLeavesItsTarget) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("fromto-link-" + std::to_string(getpid()));
  fs::create_directory(folder);
  const fs::path target = folder / "target.txt";
  const fs::path link = folder / "pins.txt";
  const fs::path result = folder / "result.tmp";
  {
    std::unique_ptr<Disk> disk = MakeRealDisk();
    for (const auto& [path, text] : {std::pair{target, "pins"}, std::pair{result, "list"}}) {
      std::unique_ptr<WritableFile> file =
          disk->OpenForWriting(path.string(), WriteMode::kTruncate);
      ASSERT_TRUE(file && file->Write(text) && file->Close());
    }
    fs::create_symlink(target.filename(), link);
    ASSERT_TRUE(disk->Replace(result.string(), link.string()));
  }
  EXPECT_FALSE(fs::is_symlink(link));
  std::unique_ptr<ReadableFile> replaced = MakeRealDisk()->OpenForReading(link.string());
  std::unique_ptr<ReadableFile> kept = MakeRealDisk()->OpenForReading(target.string());
  char buffer[16];
  ASSERT_TRUE(replaced && kept);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(replaced->Read(buffer, sizeof buffer))),
            "list");
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(kept->Read(buffer, sizeof buffer))),
            "pins");
  fs::remove_all(folder);
}

}  // namespace
