/*
 * Runs the operating system's real disk through its interface, each test in a temporary folder of
 * its own that is deleted afterwards. Tests prepare and inspect files with standard streams and
 * the filesystem library, so that a fault in the disk's writing cannot be hidden by a matching
 * fault in its reading. The expectations hold for whichever implementation MakeRealDisk returns.
 */
#include "platform/disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

using namespace std::string_literals;

class DiskTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder, made the same way on every system.
    std::random_device random;
    // create_directory returns false when the name is already taken, so another random name is
    // tried, up to 100 times. folder_ is set only for a folder made here, which makes it right for
    // TearDown to delete it whole.
    for (int i = 0; folder_.empty() && i < 100; ++i) {
      std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("fromto-disk-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) folder_ = candidate.string();
    }
    ASSERT_FALSE(folder_.empty());
    disk_ = MakeRealDisk();
    ASSERT_TRUE(disk_);
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when folder_ may still be empty.
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

  // Binary mode here and in Get keeps Windows from translating line ends, which would blur what
  // the disk itself did.
  void Put(const std::string& name, const std::string& content) const {
    std::ofstream(PathOf(name), std::ios::binary) << content;
  }

  // A missing file reads as an empty string, so a test that expects "" does not prove that the
  // file exists.
  std::string Get(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Reads from the current position, not from the start, which lets tests check Seek. An error is
  // recorded as a test failure and also ends the loop.
  std::string ReadAll(ReadableFile& file) const {
    std::string content;
    char block[7];  // small, so a file takes several reads
    for (;;) {
      std::int64_t count = file.Read(block, sizeof block);
      EXPECT_GE(count, 0);
      if (count <= 0) return content;
      content.append(block, static_cast<std::size_t>(count));
    }
  }

  bool WriteFile(const std::string& name, WriteMode mode, const std::string& content) const {
    std::unique_ptr<WritableFile> file = disk_->OpenForWriting(PathOf(name), mode);
    if (!file) return false;
    // Stops at the first failure; the file object's destructor then releases what is still open.
    return file->Write(content) && file->Sync() && file->Close();
  }

  std::string folder_;
  std::unique_ptr<Disk> disk_;
};

TEST_F(DiskTest, WritesAndReadsBytesUnchanged) {
  // The s suffix keeps all 10 bytes; as a plain C string the text would end at the zero byte,
  // after 5. The line ends and 0x1a are bytes that a Windows text mode would alter or take for the
  // end of the file.
  const std::string content = "a\r\nb\n\0c\x1a\x83\x5c"s;
  ASSERT_TRUE(WriteFile("f", WriteMode::kTruncate, content));
  EXPECT_EQ(Get("f"), content);
  std::unique_ptr<ReadableFile> file = disk_->OpenForReading(PathOf("f"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Size(), static_cast<std::int64_t>(content.size()));
  EXPECT_EQ(ReadAll(*file), content);
  // Seeking works after the end was reached. Offset 4 skips "a\r\nb" and leaves 6 bytes.
  ASSERT_TRUE(file->Seek(4));
  EXPECT_EQ(ReadAll(*file), content.substr(4));
  // Going past the end is no error by itself; the read that follows just finds nothing.
  ASSERT_TRUE(file->Seek(100));
  EXPECT_EQ(ReadAll(*file), "");
  EXPECT_FALSE(file->Seek(-1));
}

TEST_F(DiskTest, TruncateEmptiesAndAppendKeeps) {
  Put("f", "old content");
  ASSERT_TRUE(WriteFile("f", WriteMode::kTruncate, "new"));
  EXPECT_EQ(Get("f"), "new");
  ASSERT_TRUE(WriteFile("f", WriteMode::kAppend, "+more"));
  EXPECT_EQ(Get("f"), "new+more");
  ASSERT_TRUE(WriteFile("created", WriteMode::kAppend, "x"));
  EXPECT_EQ(Get("created"), "x");
}

TEST_F(DiskTest, LargeWriteArrivesWhole) {
  // 3,145,745 bytes; the odd 17 keeps the size off any round block boundary, so a lost tail would
  // show.
  std::string content(3 * 1024 * 1024 + 17, 'q');
  ASSERT_TRUE(WriteFile("big", WriteMode::kTruncate, content));
  EXPECT_EQ(Get("big"), content);
}

TEST_F(DiskTest, FoldersAndMissingFilesCannotBeOpened) {
  std::filesystem::create_directory(PathOf("sub"));
  EXPECT_EQ(disk_->OpenForReading(PathOf("sub")), nullptr);
  EXPECT_EQ(disk_->OpenForReading(folder_), nullptr);
  EXPECT_EQ(disk_->OpenForReading(PathOf("missing")), nullptr);
  EXPECT_EQ(disk_->OpenForWriting(PathOf("sub"), WriteMode::kTruncate), nullptr);
  EXPECT_EQ(disk_->OpenForWriting(PathOf("sub"), WriteMode::kAppend), nullptr);
  // Opening creates the file but not the folders above it.
  EXPECT_EQ(disk_->OpenForWriting(PathOf("missing/f"), WriteMode::kTruncate), nullptr);
}

TEST_F(DiskTest, ExistsForFilesAndFolders) {
  Put("f", "x");
  std::filesystem::create_directory(PathOf("sub"));
  EXPECT_TRUE(disk_->Exists(PathOf("f")));
  EXPECT_TRUE(disk_->Exists(PathOf("sub")));
  EXPECT_TRUE(disk_->Exists(PathOf("sub/")));
  EXPECT_FALSE(disk_->Exists(PathOf("missing")));
  // "f" is a file, so nothing can exist below it.
  EXPECT_FALSE(disk_->Exists(PathOf("f/x")));
}

TEST_F(DiskTest, Remove) {
  Put("f", "x");
  EXPECT_TRUE(disk_->Remove(PathOf("f")));
  EXPECT_FALSE(disk_->Exists(PathOf("f")));
  // Removing what is no longer there reports failure, not success.
  EXPECT_FALSE(disk_->Remove(PathOf("f")));
}

TEST_F(DiskTest, ReplaceMovesOverAnExistingFile) {
  Put("pins.txt", "old");
  Put("pins.txt.cnv", "new");
  ASSERT_TRUE(disk_->Replace(PathOf("pins.txt.cnv"), PathOf("pins.txt")));
  EXPECT_EQ(Get("pins.txt"), "new");
  EXPECT_FALSE(disk_->Exists(PathOf("pins.txt.cnv")));
  // Onto a path that does not exist yet.
  Put("a", "moved");
  ASSERT_TRUE(disk_->Replace(PathOf("a"), PathOf("b")));
  EXPECT_EQ(Get("b"), "moved");
}

// Covers a missing source and a target that is a folder. In the second case the source must
// survive as well, so the new content is not lost.
TEST_F(DiskTest, FailedReplaceLeavesTheTarget) {
  Put("pins.txt", "old");
  EXPECT_FALSE(disk_->Replace(PathOf("missing"), PathOf("pins.txt")));
  EXPECT_EQ(Get("pins.txt"), "old");
  std::filesystem::create_directories(PathOf("sub/inner"));
  Put("new", "new");
  EXPECT_FALSE(disk_->Replace(PathOf("new"), PathOf("sub")));
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("sub/inner")));
  EXPECT_EQ(Get("new"), "new");
}

TEST_F(DiskTest, Compare) {
  Put("f", "x");
  Put("g", "x");
  // A hard link gives one file two names, so it must compare as the same, while "g" has equal
  // content but is another file.
  std::filesystem::create_hard_link(PathOf("f"), PathOf("link"));
  std::filesystem::create_directory(PathOf("sub"));
  struct Case {
    std::string a, b;
    Sameness expected;
  };
  // Existing files are compared by identity, so a detour through "sub/.." still matches. When both
  // are missing only the text is left, and the same detour makes them different.
  const Case cases[] = {
      {PathOf("f"), PathOf("f"), Sameness::kSame},
      {PathOf("f"), PathOf("sub/../f"), Sameness::kSame},
      {PathOf("f"), PathOf("link"), Sameness::kSame},
      {PathOf("f"), PathOf("g"), Sameness::kDifferent},
      {PathOf("sub"), PathOf("sub/"), Sameness::kSame},
      {PathOf("f"), PathOf("missing"), Sameness::kDifferent},
      {PathOf("missing"), PathOf("f"), Sameness::kDifferent},
      {PathOf("missing"), PathOf("missing"), Sameness::kSame},
      {PathOf("missing"), PathOf("sub/../missing"), Sameness::kDifferent},  // text only
      {PathOf("missing"), PathOf("other"), Sameness::kDifferent},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(disk_->Compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
}

}  // namespace
