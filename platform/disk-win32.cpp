/*
 * Carries out the Disk operations with Win32 calls, handing path strings unchanged to the
 * byte-string (A) functions. WinDisk keeps no state: its open and lock calls turn a path into a
 * handle and give it to a small object that owns it and closes it at destruction. Until that
 * object exists, a step that fails has to close the handle itself. Failures come back as null,
 * false, -1, an empty optional or a LockResult without a lock; the system's error code is not
 * passed on.
 */
#include <windows.h>

#include "platform/disk.h"

namespace {

// Windows moves at most this much in one ReadFile or WriteFile call.
constexpr std::size_t kMaxTransfer = 1 << 30;

// Owns a handle that is valid from construction on, since OpenForReading builds this only after a
// successful open; hence no checks for a closed state.
class WinReadableFile : public ReadableFile {
 public:
  explicit WinReadableFile(HANDLE handle) : handle_(handle) {}
  ~WinReadableFile() override { CloseHandle(handle_); }

  std::int64_t Read(char* buffer, std::size_t size) override {
    DWORD count = 0;
    // DWORD has 32 bits, so a 4 GiB request cast directly would become 0 bytes and look like the
    // end of the file. Clamped first, it asks for 1 GiB and the caller gets a short count.
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer),
                  &count, nullptr)) {
      return -1;
    }
    return static_cast<std::int64_t>(count);
  }

  bool Seek(std::int64_t offset) override {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    // A negative offset is refused before the system is asked, so the position stays put. An
    // offset past the end is accepted, and the next Read returns 0.
    return offset >= 0 && SetFilePointerEx(handle_, distance, nullptr, FILE_BEGIN);
  }

  std::int64_t Size() override {
    LARGE_INTEGER size;
    return GetFileSizeEx(handle_, &size) ? static_cast<std::int64_t>(size.QuadPart) : -1;
  }

 private:
  HANDLE handle_;
};

// Open until Close sets handle_ to INVALID_HANDLE_VALUE; after that Write, Sync and Close return
// false. The destructor closes a handle still open but can report nothing, so a caller that needs
// the result calls Close first.
class WinWritableFile : public WritableFile {
 public:
  explicit WinWritableFile(HANDLE handle) : handle_(handle) {}
  ~WinWritableFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  bool Write(std::string_view bytes) override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    // A 2.5 GiB text takes three calls: 1 GiB, 1 GiB and 0.5 GiB. Empty input returns true without
    // a call. When a later piece fails, the earlier ones have already been written.
    while (!bytes.empty()) {
      DWORD count = 0;
      DWORD chunk = static_cast<DWORD>(bytes.size() < kMaxTransfer ? bytes.size() : kMaxTransfer);
      // A successful call that moved nothing counts as a failure, or the loop might never end.
      if (!WriteFile(handle_, bytes.data(), chunk, &count, nullptr) || count == 0) return false;
      bytes.remove_prefix(count);
    }
    return true;
  }

  bool Sync() override { return handle_ != INVALID_HANDLE_VALUE && FlushFileBuffers(handle_); }

  bool Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    bool closed = CloseHandle(handle_);
    // Cleared even when CloseHandle failed, so the destructor cannot close the same value again
    // after the system may have reused it.
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Opens a file or a folder only to ask for its identity.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // Access 0 asks for metadata only, and backup semantics is what lets a folder open.
  HANDLE handle =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  return known;
}

// A lock on the file's first byte; Windows drops it when the handle closes or
// the process ends.
class WinHeldLock : public HeldLock {
 public:
  explicit WinHeldLock(HANDLE handle) : handle_(handle) {}
  // Closing releases the lock and leaves the file itself on the disk.
  ~WinHeldLock() override { CloseHandle(handle_); }

 private:
  HANDLE handle_;
};

class WinDisk : public Disk {
 public:
  // Delete sharing is not granted: while the reader lives, Remove and Replace on its path fail, so
  // it must be destroyed first.
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<WinReadableFile>(handle);
  }

  std::unique_ptr<WritableFile> OpenForWriting(const std::string& path, WriteMode mode,
                                               const FileRights* rights) override {
    bool append = mode == WriteMode::kAppend;
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    // Only the descriptor counts here; mode and read_only are not consulted.
    const bool own_rights = rights && !rights->descriptor.empty();
    if (own_rights) {
      attributes.lpSecurityDescriptor = const_cast<char*>(rights->descriptor.data());
      // A file that is there keeps its own rights at CREATE_ALWAYS: a new one gets them.
      DeleteFileA(path.c_str());
    }
    HANDLE handle = CreateFileA(
        path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, own_rights ? &attributes : nullptr,
        append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    // OPEN_ALWAYS starts at offset 0: writing "de" to a file holding "abc" without this move would
    // leave "dec". Moving once is enough because the share mode admits no other writer.
    if (append && !SetFilePointerEx(handle, zero, nullptr, FILE_END)) {
      CloseHandle(handle);
      return nullptr;
    }
    return std::make_unique<WinWritableFile>(handle);
  }

  std::optional<FileRights> RightsOf(const std::string& path) override {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    FileRights rights;
    rights.read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // A file system without access lists gives none: the new files take the folder's.
    DWORD size = 0;
    // Called without a buffer, this fails but stores the needed byte count in size, so its result
    // is ignored; the second call fills the buffer.
    GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    if (size > 0) {
      rights.descriptor.resize(size);
      if (!GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, rights.descriptor.data(), size,
                            &size)) {
        // An empty descriptor makes OpenForWriting pass no security attributes, instead of a
        // buffer that was never properly filled.
        rights.descriptor.clear();
      }
    }
    return rights;
  }

  bool Exists(const std::string& path) override {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  bool Remove(const std::string& path) override { return DeleteFileA(path.c_str()); }

  bool Replace(const std::string& from, const std::string& to) override {
    // Write-through holds the return back until the move is on the disk. Copying is not allowed,
    // so a move to another volume fails.
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }

  LockResult TryLock(const std::string& path) override {
    // Shared in every way: the lock, not the open, keeps other runs out.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    OVERLAPPED start{};
    // The zeroed OVERLAPPED and the length 1 select byte 0, the same byte for every run, so that
    // they collide. A range past the end can be locked, so a new empty file works too.
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
      // Read before CloseHandle, which may overwrite the last error.
      const bool busy = GetLastError() == ERROR_LOCK_VIOLATION;
      CloseHandle(handle);
      return {busy ? LockAttempt::kBusy : LockAttempt::kCannotOpen, nullptr};
    }
    return {LockAttempt::kHeld, std::make_unique<WinHeldLock>(handle)};
  }

  Sameness Compare(const std::string& a, const std::string& b) override {
    bool a_exists = Exists(a), b_exists = Exists(b);
    if (a_exists != b_exists) return Sameness::kDifferent;
    BY_HANDLE_FILE_INFORMATION info_a, info_b;
    // Both exist or neither does by now, so testing a_exists is enough. Volume and file index also
    // match for hard links and for names differing only in case, which the text comparison below
    // would call different.
    if (a_exists && FileIdentity(a, info_a) && FileIdentity(b, info_b)) {
      return info_a.dwVolumeSerialNumber == info_b.dwVolumeSerialNumber &&
                     info_a.nFileIndexHigh == info_b.nFileIndexHigh &&
                     info_a.nFileIndexLow == info_b.nFileIndexLow
                 ? Sameness::kSame
                 : Sameness::kDifferent;
    }
    // Neither exists, or their identity cannot be asked: the path texts decide.
    return a == b ? Sameness::kSame : Sameness::kDifferent;
  }
};

}  // namespace

std::unique_ptr<Disk> MakeRealDisk() { return std::make_unique<WinDisk>(); }
