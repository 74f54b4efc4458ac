// Reads a file as the Windows C library's text mode does, on every system:
// CR LF reads as LF, Ctrl-Z ends the file. Lines are read whole, whatever
// their length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

// Larger reads save no time (bench/run stages). A Seek() outside the block
// in hand reads a block from the offset on.
inline constexpr std::size_t kReadBlockBytes = 64 * 1024;

class TextReader {
 public:
  explicit TextReader(std::unique_ptr<ReadableFile> file,
                      std::size_t block_bytes = kReadBlockBytes);

  // Reads the next line, up to and including its LF, after the CR LF
  // translation. False at the end of the file or on a read error (Failed()
  // tells which); `line` is then empty.
  bool ReadLine(std::string& line);
  // The same line as a view: into the block in hand where it lies there whole
  // (no Ctrl-Z, no CR but one before its LF), valid until the next read;
  // else into `spill`, which ReadLine(spill) fills.
  bool ReadLine(std::string_view& line, std::string& spill);
  // Raw byte offset in the file of the next byte a read would return.
  std::int64_t Tell() const;
  // Moves to a raw byte offset, as taken by Tell(); clears the end state. Within the buffered
  // block's unread part nothing is read again; elsewhere the next read starts at the offset. False
  // after a read error, and when the file cannot be moved there, which also ends reading.
  bool Seek(std::int64_t offset);
  bool Failed() const { return failed_; }
  // The file's size in bytes, or -1 when the system cannot tell.
  std::int64_t FileSize() const { return file_->Size(); }

 private:
  bool Fill();
  std::unique_ptr<ReadableFile> file_;
  std::size_t block_bytes_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;           // next unread byte in buffer_
  std::size_t end_ = 0;             // bytes valid in buffer_
  std::int64_t buffer_offset_ = 0;  // file offset of buffer_[0]
  bool at_end_ = false;             // no more bytes from the file, or Ctrl-Z met
  bool ctrl_z_ = false;             // Ctrl-Z met
  bool failed_ = false;
};

// About how many lines lie between raw offsets `start` and `end`, judged by
// the `lines` read since `start`; 0 when it cannot tell. A hint for sizing
// tables, never a limit.
std::size_t ExpectedLineCount(const TextReader& reader, std::size_t lines, std::int64_t start,
                              std::int64_t end);

// Opens `path` for text reading; null when it cannot be opened.
std::unique_ptr<TextReader> OpenTextReader(Disk& disk, const std::string& path);
