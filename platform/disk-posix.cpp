#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/disk.h"
#include "platform/path.h"

namespace {

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Only regular files are opened. Linux opens a folder for reading, Windows
// does not, and neither do we; opening a named pipe would wait for its other
// end for ever, hence the open that does not block.
int OpenRegularFile(const char* path, int flags, mode_t mode = 0) {
  int fd = OpenRetrying(path, flags | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  struct stat info;
  int status = fcntl(fd, F_GETFL);
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || status < 0 ||
      fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SyncRetrying(int fd) {
  int result;
  do {
    result = fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

class PosixReadableFile : public ReadableFile {
 public:
  explicit PosixReadableFile(int fd) : fd_(fd) {}
  ~PosixReadableFile() override { close(fd_); }

  std::int64_t Read(char* buffer, std::size_t size) override {
    ssize_t count;
    do {
      count = read(fd_, buffer, size);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  bool Seek(std::int64_t offset) override {
    return offset >= 0 && lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
  }

  std::int64_t Size() override {
    struct stat info;
    return fstat(fd_, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
  }

 private:
  int fd_;
};

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) close(fd_);
  }

  bool Write(std::string_view bytes) override {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
      ssize_t count = write(fd_, bytes.data(), bytes.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
  }

  bool Sync() override { return fd_ >= 0 && SyncRetrying(fd_); }

  bool Close() override {
    if (fd_ < 0) return false;
    // Not retried on EINTR: Linux has released the descriptor already.
    int result = close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

// flock, unlike a POSIX record lock, belongs to this open file alone: a
// second open in the same process does not share it, and no other close of
// the file drops it.
class PosixHeldLock : public HeldLock {
 public:
  explicit PosixHeldLock(int fd) : fd_(fd) {}
  ~PosixHeldLock() override { close(fd_); }

 private:
  int fd_;
};

class PosixDisk : public Disk {
 public:
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override {
    int fd = OpenRegularFile(path.c_str(), O_RDONLY);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixReadableFile>(fd);
  }

  std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode,
                                               const FileRights* rights) override {
    int flags = O_WRONLY | O_CREAT | (mode == WriteMode::kAppend ? O_APPEND : O_TRUNC);
    const mode_t bits = rights ? static_cast<mode_t>(rights->mode & 0777) : 0666;
    int fd = OpenRegularFile(path.c_str(), flags, bits);
    if (fd < 0) return nullptr;
    // The umask narrows a new file's bits, and a file that was there keeps its own.
    if (rights && fchmod(fd, bits) != 0) {
      close(fd);
      return nullptr;
    }
    return std::make_unique<PosixWritableFile>(fd);
  }

  std::optional<FileRights> RightsOf(const std::string& path) override {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    FileRights rights;
    rights.mode = static_cast<std::uint32_t>(info.st_mode & 07777);
    // The bits, not access(), which lets root write anything.
    rights.read_only = (info.st_mode & 0222) == 0;
    return rights;
  }

  bool Exists(const std::string& path) override {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
  }

  bool Remove(const std::string& path) override { return unlink(path.c_str()) == 0; }

  bool Replace(const std::string& from, const std::string& to) override {
    if (rename(from.c_str(), to.c_str()) != 0) return false;
    // The rename itself is durable only once its folder is synced. It has
    // happened either way, so a folder that cannot be synced does not undo it.
    std::string folder = FolderOfPath(to, PosixRules());
    int fd = OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
      SyncRetrying(fd);
      close(fd);
    }
    return true;
  }

  LockResult TryLock(const std::string& path) override {
    int fd = OpenRegularFile(path.c_str(), O_RDONLY | O_CREAT, 0666);
    if (fd < 0) return {};
    int result;
    do {
      result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
      const bool busy = errno == EWOULDBLOCK;
      close(fd);
      return {busy ? LockAttempt::kBusy : LockAttempt::kCannotOpen, nullptr};
    }
    return {LockAttempt::kHeld, std::make_unique<PosixHeldLock>(fd)};
  }

  Sameness Compare(const std::string& a, const std::string& b) override {
    struct stat info_a, info_b;
    bool a_exists = stat(a.c_str(), &info_a) == 0;
    bool b_exists = stat(b.c_str(), &info_b) == 0;
    if (a_exists && b_exists) {
      return info_a.st_dev == info_b.st_dev && info_a.st_ino == info_b.st_ino
                 ? Sameness::kSame
                 : Sameness::kDifferent;
    }
    if (!a_exists && !b_exists && a == b) return Sameness::kSame;
    return Sameness::kDifferent;
  }
};

}  // namespace

std::unique_ptr<Disk> MakeRealDisk() { return std::make_unique<PosixDisk>(); }
