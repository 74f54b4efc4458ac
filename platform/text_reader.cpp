#include "platform/text_reader.h"

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr char kCtrlZ = '\x1a';

}  // namespace

TextReader::TextReader(std::unique_ptr<ReadableFile> file) : file_(std::move(file)) {}

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  while (line.size() < kMaxLineBytes) {
    if (begin_ == end_ && !Fill()) break;
    char byte = buffer_[begin_];
    if (byte == kCtrlZ) {
      // Left unread, so Tell() points at it and every later read ends there too.
      at_end_ = true;
      break;
    }
    ++begin_;
    if (byte == '\r') {
      // Only a CR that an LF follows is a line end; the LF may lie in the next block.
      if (begin_ == end_ && !Fill()) {
        if (failed_) break;
        line += '\r';
        break;
      }
      if (buffer_[begin_] == '\n') {
        ++begin_;
        line += '\n';
        return true;
      }
      line += '\r';
      continue;
    }
    line += byte;
    if (byte == '\n') return true;
  }
  if (failed_) {
    line.clear();
    return false;
  }
  return !line.empty();
}

std::int64_t TextReader::Tell() const { return buffer_offset_ + static_cast<std::int64_t>(begin_); }

bool TextReader::Seek(std::int64_t offset) {
  if (failed_ || offset < 0) return false;
  at_end_ = false;
  // The file's own position stays at the end of the block, where Fill() goes on.
  if (offset >= buffer_offset_ && offset <= buffer_offset_ + static_cast<std::int64_t>(end_)) {
    begin_ = static_cast<std::size_t>(offset - buffer_offset_);
    return true;
  }
  begin_ = end_ = 0;
  buffer_offset_ = offset;
  if (!file_->Seek(offset)) {
    // Where the file now stands is unknown, so nothing more can be read from it.
    failed_ = true;
    return false;
  }
  return true;
}

bool TextReader::Fill() {
  if (at_end_ || failed_) return false;
  if (buffer_.empty()) buffer_.resize(kBufferBytes);
  buffer_offset_ += static_cast<std::int64_t>(end_);
  begin_ = end_ = 0;
  std::int64_t count = file_->Read(buffer_.data(), buffer_.size());
  if (count < 0) {
    failed_ = true;
    return false;
  }
  if (count == 0) {
    at_end_ = true;
    return false;
  }
  end_ = static_cast<std::size_t>(count);
  return true;
}

std::unique_ptr<TextReader> OpenTextReader(Disk& disk, const std::string& path) {
  std::unique_ptr<ReadableFile> file = disk.OpenForReading(path);
  if (!file) return nullptr;
  return std::make_unique<TextReader>(std::move(file));
}
