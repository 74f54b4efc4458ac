// What the POSIX disk does that the other disks' tests cannot show.
#include "platform/disk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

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
