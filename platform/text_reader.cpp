#include "platform/text_reader.h"

#include <algorithm>

#include "platform/byte_scan.h"

namespace {

constexpr char kCtrlZ = '\x1a';

}  // namespace

TextReader::TextReader(std::unique_ptr<ReadableFile> file, std::size_t block_bytes)
    : file_(std::move(file)), block_bytes_(std::max<std::size_t>(block_bytes, 1)) {}

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    if (begin_ == end_ && !Fill()) break;
    std::size_t length = FindLineBreak(buffer_.data() + begin_, end_ - begin_);
    line.append(buffer_.data() + begin_, length);
    begin_ += length;
    if (begin_ == end_) continue;
    char byte = buffer_[begin_];
    if (byte == kCtrlZ) {
      // Left unread, so Tell() points at it and every later read ends there too.
      at_end_ = true;
      ctrl_z_ = true;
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
    return true;  // an LF
  }
  if (failed_) {
    line.clear();
    return false;
  }
  return !line.empty();
}

bool TextReader::ReadLine(std::string_view& line, std::string& spill) {
  if (begin_ < end_) {
    char* start = buffer_.data() + begin_;
    const std::size_t left = end_ - begin_;
    const std::size_t length = FindLineBreak(start, left);
    if (length < left && start[length] == '\n') {
      begin_ += length + 1;
      line = std::string_view(start, length + 1);
      return true;
    }
    if (length + 1 < left && start[length] == '\r' && start[length + 1] == '\n') {
      // The line reads as its bytes and one LF: the block's CR becomes that
      // LF. The block is this reader's own, and never read again from
      // before Tell().
      start[length] = '\n';
      begin_ += length + 2;
      line = std::string_view(start, length + 1);
      return true;
    }
  }
  const bool read = ReadLine(spill);
  line = spill;
  return read;
}

std::int64_t TextReader::Tell() const { return buffer_offset_ + static_cast<std::int64_t>(begin_); }

bool TextReader::Seek(std::int64_t offset) {
  if (failed_ || offset < 0) return false;
  at_end_ = false;
  ctrl_z_ = false;
  // The file's own position stays at the end of the block, where Fill() goes on.
  // Only the block's unread part is as read: lines handed over as views
  // may have changed the rest.
  if (offset >= Tell() && offset <= buffer_offset_ + static_cast<std::int64_t>(end_)) {
    begin_ = static_cast<std::size_t>(offset - buffer_offset_);
    return true;
  }
  // Elsewhere the next read fills a block from the offset on.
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
  if (buffer_.empty()) buffer_.resize(block_bytes_);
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

std::size_t ExpectedLineCount(const TextReader& reader, std::size_t lines, std::int64_t start,
                              std::int64_t end) {
  const std::int64_t read = reader.Tell() - start;
  if (end <= start || read <= 0 || lines == 0) return 0;
  const double expected =
      static_cast<double>(lines) / static_cast<double>(read) * static_cast<double>(end - start);
  return static_cast<std::size_t>(std::min(expected, 1e12));
}

std::unique_ptr<TextReader> OpenTextReader(Disk& disk, const std::string& path) {
  std::unique_ptr<ReadableFile> file = disk.OpenForReading(path);
  if (!file) return nullptr;
  return std::make_unique<TextReader>(std::move(file));
}
