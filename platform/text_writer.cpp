/*
 * Buffers text with each LF turned into CR LF, hands it to a WritableFile, and builds on that to
 * put whole files in place by way of a temporary. Write() fills the buffer; Flush() empties it
 * when it is full, before raw bytes and at the end. They share failed_, which is never cleared
 * once set, so later writes do nothing and Finish() returns false. Both whole-file functions
 * write, sync and close the temporary before renaming it over the path.
 */
#include "platform/text_writer.h"

#include <new>

namespace {

// Smaller buffers cost whole runs time; larger ones save none (bench/run).
constexpr std::size_t kBufferBytes = 64 * 1024;

class MemoryFile : public WritableFile {
 public:
  // Keeps only a reference, so the string must outlive the writer.
  explicit MemoryFile(std::string& bytes) : bytes_(bytes) {}
  bool Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return true;
  }
  bool Sync() override { return true; }
  bool Close() override { return true; }

 private:
  std::string& bytes_;
};

}  // namespace

TextWriter::TextWriter(std::unique_ptr<WritableFile> file) : file_(std::move(file)) {}

TextWriter::~TextWriter() {
  // Null once Finish() has run, so the file is not closed twice.
  if (!file_) return;
  // Never throws: a memory file may fail to grow while an exception is on its
  // way already, and what is left unwritten then is dropped anyway.
  try {
    Flush();
  } catch (const std::bad_alloc&) {
  }
  file_->Close();
}

void TextWriter::Write(std::string_view text) {
  if (!file_) {
    failed_ = true;
    return;
  }
  if (failed_) return;
  while (!text.empty()) {
    std::size_t lf = text.find('\n');
    // For "a\nb" the first pass copies one character, adds CR LF and skips two; the second finds
    // no LF and copies "b" alone.
    std::size_t length = lf == std::string_view::npos ? text.size() : lf;
    buffer_.append(text.data(), length);
    if (lf != std::string_view::npos) {
      buffer_ += "\r\n";
      ++length;
    }
    text.remove_prefix(length);
    // Checked after each line, so the size is a threshold, not a limit: 200000 characters without
    // an LF are buffered whole and written in one call.
    if (buffer_.size() >= kBufferBytes && !Flush()) return;
  }
}

bool TextWriter::Finish(bool sync) {
  if (!file_) return false;
  bool ok = Flush();
  if (ok && sync) ok = file_->Sync();
  // Closed whatever happened before, so the handle is never left open.
  bool closed = file_->Close();
  file_.reset();
  if (!ok || !closed) failed_ = true;
  return !failed_;
}

void TextWriter::WriteAsIs(std::string_view bytes) {
  if (!file_) {
    failed_ = true;
    return;
  }
  // The buffer goes out first so that these bytes land after the text written before them.
  if (Flush() && !bytes.empty() && !file_->Write(bytes)) failed_ = true;
}

bool TextWriter::Flush() {
  if (!failed_ && !buffer_.empty() && !file_->Write(buffer_)) failed_ = true;
  // Cleared after a failure too: that text is dropped, not tried again.
  buffer_.clear();
  return !failed_;
}

// The text reaches `bytes` only when the buffer is flushed, so read it after Finish() or once the
// writer is destroyed.
std::unique_ptr<TextWriter> MemoryTextWriter(std::string& bytes) {
  return std::make_unique<TextWriter>(std::make_unique<MemoryFile>(bytes));
}

std::unique_ptr<TextWriter> OpenTextWriter(Disk& disk, const std::string& path, WriteMode mode,
                                           const FileRights* rights) {
  std::unique_ptr<WritableFile> file = disk.OpenForWriting(path, mode, rights);
  if (!file) return nullptr;
  return std::make_unique<TextWriter>(std::move(file));
}

WholeFile WriteWholeFile(Disk& disk, const std::string& path,
                         const std::function<void(TextWriter&)>& write, const FileRights* rights,
                         const std::string& temporary_path) {
  const std::string temporary = temporary_path.empty() ? TemporaryOf(path) : temporary_path;
  std::unique_ptr<TextWriter> out = OpenTextWriter(disk, temporary, WriteMode::kTruncate, rights);
  WholeFile outcome = WholeFile::kCannotOpen;
  if (out) {
    write(*out);
    const bool written = out->Finish(/*sync=*/true);
    out.reset();  // closed before it is removed or renamed
    // Replace() runs only after a successful Finish(), so a failed write leaves `path` as it was.
    outcome = !written                         ? WholeFile::kWriteFailed
              : !disk.Replace(temporary, path) ? WholeFile::kReplaceFailed
                                               : WholeFile::kWritten;
  }
  if (outcome != WholeFile::kWritten) disk.Remove(temporary);
  return outcome;
}

bool NamesOneOf(Disk& disk, const std::string& path,
                std::initializer_list<const std::string*> inputs) {
  for (const std::string* input : inputs) {
    if (disk.Compare(path, *input) == Sameness::kSame) return true;
  }
  return false;
}

WholeFile WriteWholeFileAt(Disk& disk, const std::string& path,
                           const std::function<bool(const std::string& temporary)>& write,
                           const FileRights* rights) {
  const std::string temporary = TemporaryOf(path);
  WholeFile outcome = WholeFile::kCannotOpen;
  if (std::unique_ptr<WritableFile> made =
          disk.OpenForWriting(temporary, WriteMode::kTruncate, rights);
      made && made->Close()) {
    outcome = WholeFile::kWriteFailed;
    if (write(temporary)) {
      // The writer closed the file without syncing it: it is opened once more for that.
      std::unique_ptr<WritableFile> written = disk.OpenForWriting(temporary, WriteMode::kAppend);
      const bool synced = written && written->Sync();
      // Close() is called before `synced` is tested, so a failed sync still closes the file.
      if (written && written->Close() && synced) {
        outcome = disk.Replace(temporary, path) ? WholeFile::kWritten : WholeFile::kReplaceFailed;
      }
    }
  }
  if (outcome != WholeFile::kWritten) disk.Remove(temporary);
  return outcome;
}
