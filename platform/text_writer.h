// Writes a file as the Windows C library's text mode does: each LF as CR LF.
// Buffered; the first failure sticks, so callers check once at Finish().
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/disk.h"

class TextWriter {
 public:
  explicit TextWriter(std::unique_ptr<WritableFile> file);
  // Writes out the buffer and closes without syncing if Finish() was not called.
  ~TextWriter();

  // Does nothing after a failure; after Finish() it is a failure itself.
  void Write(std::string_view text);
  // Writes out the buffer, syncs when asked, and closes. True only when every
  // write, the sync and the close succeeded.
  bool Finish(bool sync);
  // Writes bytes already in the file's form, line ends and all.
  void WriteAsIs(std::string_view bytes);
  bool Failed() const { return failed_; }

 private:
  bool Flush();
  std::unique_ptr<WritableFile> file_;
  std::string buffer_;
  bool failed_ = false;
};

// A writer whose file is `bytes`: text prepared in memory, on another thread
// say, for WriteAsIs into a real file later. Its writes do not fail.
std::unique_ptr<TextWriter> MemoryTextWriter(std::string& bytes);

// Opens `path` for text writing, with `rights` if given; null when it cannot
// be opened.
std::unique_ptr<TextWriter> OpenTextWriter(Disk& disk, const std::string& path, WriteMode mode,
                                           const FileRights* rights = nullptr);

enum class WholeFile { kWritten, kCannotOpen, kWriteFailed, kReplaceFailed };

// Where WriteWholeFile writes `path` before it takes its place.
inline std::string TemporaryOf(const std::string& path) { return path + ".tmp"; }

// Puts a file at `path` whole, never part of one: `write` writes it into
// `temporary` (TemporaryOf(path) when empty), which is synced and then
// renamed over `path`. The temporary is removed when any step fails. It has
// `rights` from its start, when given.
WholeFile WriteWholeFile(Disk& disk, const std::string& path,
                         const std::function<void(TextWriter&)>& write,
                         const FileRights* rights = nullptr, const std::string& temporary = {});

// Whether `path` names one of `inputs`: an output is never written over one.
bool NamesOneOf(Disk& disk, const std::string& path,
                std::initializer_list<const std::string*> inputs);

// Puts a file at `path` whole, as WriteWholeFile does, for a writer that opens
// the file itself by its path (a library): TemporaryOf(path) is made empty
// first, with `rights` when given, so that it has them from its first byte;
// `write` then writes it whole and returns true when it did; the temporary is
// synced and renamed over `path`. The temporary is removed when any step fails.
WholeFile WriteWholeFileAt(Disk& disk, const std::string& path,
                           const std::function<bool(const std::string& temporary)>& write,
                           const FileRights* rights = nullptr);
