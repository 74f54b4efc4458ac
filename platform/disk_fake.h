// An in-memory disk for tests, which can make any single operation fail.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/disk.h"

enum class DiskOp {
  kOpenRead,
  kRead,
  kSeek,
  kOpenWrite,
  kWrite,
  kSync,
  kClose,
  kRemove,
  kReplace,
  kLock
};

class FakeDisk : public Disk {
 public:
  std::map<std::string, std::string> files;
  // Rights of files that were given some; the others are writable by all.
  std::map<std::string, FileRights> rights;
  std::set<std::string> folders;
  // Files locked, by this disk's locks or by a test standing for another process.
  std::set<std::string> locked;
  // Called before each operation with its kind and path; returning true makes
  // that operation fail. Lets a test fail every point of a run in turn.
  std::function<bool(DiskOp, const std::string&)> fail;
  // Counts the operations seen, for tests that step a failure through a run.
  int operations = 0;

  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override;
  std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode,
                                               const FileRights* rights = nullptr) override;
  std::optional<FileRights> RightsOf(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool Remove(const std::string& path) override;
  bool Replace(const std::string& from, const std::string& to) override;
  Sameness Compare(const std::string& a, const std::string& b) override;
  // A failed kLock is a file that cannot be opened.
  LockResult TryLock(const std::string& path) override;

  bool ShouldFail(DiskOp op, const std::string& path);
};
