// Binary file access behind an interface, so stages run the same on the real
// file system and on an in-memory disk that can fail any operation on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// An open file read from its start; offsets are raw byte positions.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Reads up to `size` bytes. Returns the count, 0 at the end, -1 on error.
  virtual std::int64_t Read(char* buffer, std::size_t size) = 0;
  virtual bool Seek(std::int64_t offset) = 0;
  // The file's size in bytes, or -1 when it cannot be told; only a hint for
  // sizing tables, never a limit on reading.
  virtual std::int64_t Size() { return -1; }
};

// An open file being written. Every call reports failure; after a failure the
// file's content is undefined and the caller removes it.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual bool Write(std::string_view bytes) = 0;
  // Forces what was written so far to the disk (fsync / FlushFileBuffers).
  virtual bool Sync() = 0;
  // Releases the handle; false when the system reports a failed write-back.
  virtual bool Close() = 0;
};

// A lock on a file for this process alone, held until the object goes. The
// system drops it when the process ends, however it ends.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

enum class LockAttempt { kHeld, kBusy, kCannotOpen };

struct LockResult {
  LockAttempt attempt = LockAttempt::kCannotOpen;
  std::unique_ptr<HeldLock> lock;  // set when kHeld
};

enum class WriteMode { kTruncate, kAppend };

// A file's access rights as the system keeps them, given to the files that
// take its place: a rename gives the target the moved file's rights.
struct FileRights {
  bool read_only = false;  // no one may write the file
  std::uint32_t mode = 0;  // POSIX: its permission bits
  std::string descriptor;  // Windows: its DACL, as a self-relative security descriptor
};

enum class Sameness { kSame, kDifferent };

class Disk {
 public:
  virtual ~Disk() = default;
  // Null when the file cannot be opened; a folder cannot be opened.
  virtual std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) = 0;
  // Creates the file when absent; kTruncate empties it, kAppend writes at its end.
  // With `rights`, the file has them before its first byte is written.
  virtual std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode,
                                                       const FileRights* rights = nullptr) = 0;
  // The rights of the file at `path`; none when they cannot be read.
  virtual std::optional<FileRights> RightsOf(const std::string& path) = 0;
  // True when a file or a folder exists at the path.
  virtual bool Exists(const std::string& path) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Moves `from` over `to` in one atomic step and makes the move durable. When
  // it fails, `to` is left as it was.
  virtual bool Replace(const std::string& from, const std::string& to) = 0;
  // Whether two paths name one file: the same file when both exist, the same
  // path text when neither exists.
  virtual Sameness Compare(const std::string& a, const std::string& b) = 0;
  // Opens the file at `path`, creating it empty when absent, and tries once,
  // without waiting, to lock it. kBusy when another holder has it;
  // kCannotOpen when the file cannot be opened or the system cannot lock it.
  virtual LockResult TryLock(const std::string& path) = 0;
};

// The operating system's file system.
std::unique_ptr<Disk> MakeRealDisk();
