/*
 * Simulates a disk in the maps and sets of a FakeDisk, keyed by the exact path text. The file and
 * lock objects it hands out keep a reference to that disk and change its containers directly, so
 * the disk must outlive them. Operations that have a DiskOp pass through ShouldFail before they
 * touch any state, so an injected failure leaves the disk unchanged; RightsOf, Exists, Compare and
 * Size have none and are not counted.
 */
#include "platform/disk_fake.h"

#include <algorithm>

namespace {

class FakeReadableFile : public ReadableFile {
 public:
  FakeReadableFile(FakeDisk& disk, std::string path, std::string content)
      : disk_(disk), path_(std::move(path)), content_(std::move(content)) {}

  std::int64_t Read(char* buffer, std::size_t size) override {
    if (disk_.ShouldFail(DiskOp::kRead, path_)) return -1;
    // The inner min keeps the subtraction from wrapping when a Seek went past the end. With 10
    // bytes of content and size 4, position 8 gives 2 and position 12 gives 0.
    std::size_t count = std::min(size, content_.size() - std::min(position_, content_.size()));
    std::copy_n(content_.data() + position_, count, buffer);
    position_ += count;
    return static_cast<std::int64_t>(count);
  }

  bool Seek(std::int64_t offset) override {
    // A negative offset returns before ShouldFail, so it is not counted as an operation.
    if (offset < 0 || disk_.ShouldFail(DiskOp::kSeek, path_)) return false;
    position_ = static_cast<std::size_t>(offset);
    return true;
  }

  std::int64_t Size() override { return static_cast<std::int64_t>(content_.size()); }

 private:
  FakeDisk& disk_;
  std::string path_;
  std::string content_;  // a snapshot: later writes to the path are not seen
  std::size_t position_ = 0;
};

class FakeWritableFile : public WritableFile {
 public:
  FakeWritableFile(FakeDisk& disk, std::string path) : disk_(disk), path_(std::move(path)) {}

  bool Write(std::string_view bytes) override {
    if (disk_.ShouldFail(DiskOp::kWrite, path_)) return false;
    // Looked up by path at each write, so the bytes are visible to new readers before Close, and a
    // path removed or moved away meanwhile comes into being again.
    disk_.files[path_].append(bytes);
    return true;
  }
  bool Sync() override { return !disk_.ShouldFail(DiskOp::kSync, path_); }
  bool Close() override { return !disk_.ShouldFail(DiskOp::kClose, path_); }

 private:
  FakeDisk& disk_;
  std::string path_;
};

class FakeHeldLock : public HeldLock {
 public:
  FakeHeldLock(FakeDisk& disk, std::string path) : disk_(disk), path_(std::move(path)) {}
  ~FakeHeldLock() override { disk_.locked.erase(path_); }

 private:
  FakeDisk& disk_;
  std::string path_;
};

}  // namespace

bool FakeDisk::ShouldFail(DiskOp op, const std::string& path) {
  // Counted before the hook runs, so the hook sees 1 during the first operation. An empty hook
  // fails nothing.
  ++operations;
  return fail && fail(op, path);
}

std::unique_ptr<ReadableFile> FakeDisk::OpenForReading(const std::string& path) {
  if (ShouldFail(DiskOp::kOpenRead, path)) return nullptr;
  auto it = files.find(path);
  if (it == files.end()) return nullptr;
  return std::make_unique<FakeReadableFile>(*this, path, it->second);
}

std::unique_ptr<WritableFile> FakeDisk::OpenForWriting(const std::string& path, WriteMode mode,
                                                       const FileRights* given) {
  if (ShouldFail(DiskOp::kOpenWrite, path) || folders.count(path)) return nullptr;
  // Without given rights, an entry already recorded for the path stays in force.
  if (given) rights[path] = *given;
  std::string& content = files[path];
  // Truncation happens at the open, so the old content is gone even if no write follows.
  if (mode == WriteMode::kTruncate) content.clear();
  return std::make_unique<FakeWritableFile>(*this, path);
}

std::optional<FileRights> FakeDisk::RightsOf(const std::string& path) {
  if (!files.count(path)) return std::nullopt;
  auto it = rights.find(path);
  if (it != rights.end()) return it->second;
  FileRights open;
  open.mode = 0666;
  return open;
}

bool FakeDisk::Exists(const std::string& path) { return files.count(path) || folders.count(path); }

bool FakeDisk::Remove(const std::string& path) {
  if (ShouldFail(DiskOp::kRemove, path)) return false;
  // Dropped with the file, so a later file at this path does not inherit them.
  rights.erase(path);
  return files.erase(path) > 0;
}

bool FakeDisk::Replace(const std::string& from, const std::string& to) {
  // The hook is told the source path only; a test cannot pick out a replacement by its target.
  if (ShouldFail(DiskOp::kReplace, from)) return false;
  auto it = files.find(from);
  if (it == files.end() || folders.count(to)) return false;
  std::string content = std::move(it->second);
  files.erase(it);
  files[to] = std::move(content);
  // The target takes the source's rights, even when none are recorded: a target of mode 0600
  // replaced by a file without an entry then reads as 0666.
  rights.erase(to);
  if (auto moved = rights.find(from); moved != rights.end()) {
    rights[to] = moved->second;
    rights.erase(moved);
  }
  return true;
}

Sameness FakeDisk::Compare(const std::string& a, const std::string& b) {
  return a == b ? Sameness::kSame : Sameness::kDifferent;
}

LockResult FakeDisk::TryLock(const std::string& path) {
  if (ShouldFail(DiskOp::kLock, path) || folders.count(path)) return {};
  // Creates the file empty when absent and keeps existing content, even if the lock then turns out
  // to be busy.
  files.try_emplace(path);
  // The insertion fails when the path is already in the set, whether a FakeHeldLock or a test put
  // it there.
  if (!locked.insert(path).second) return {LockAttempt::kBusy, nullptr};
  return {LockAttempt::kHeld, std::make_unique<FakeHeldLock>(*this, path)};
}
