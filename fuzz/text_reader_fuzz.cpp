// The text-mode line reader on any bytes, read in blocks of a size the input
// chooses, so CR LF pairs and Ctrl-Z fall on every block boundary.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/disk.h"
#include "platform/disk_fake.h"
#include "platform/text_reader.h"

namespace {

// A file that hands out at most `block` bytes per read.
class ShortReads : public ReadableFile {
 public:
  ShortReads(std::string_view content, std::size_t block) : content_(content), block_(block) {}
  std::int64_t Read(char* buffer, std::size_t size) override {
    std::size_t count = std::min({size, block_, content_.size() - position_});
    std::copy_n(content_.data() + position_, count, buffer);
    position_ += count;
    return static_cast<std::int64_t>(count);
  }
  bool Seek(std::int64_t offset) override {
    if (offset < 0 || static_cast<std::size_t>(offset) > content_.size()) return false;
    position_ = static_cast<std::size_t>(offset);
    return true;
  }

 private:
  std::string_view content_;
  std::size_t block_;
  std::size_t position_ = 0;
};

// What text mode makes of the raw bytes: CR LF as LF, the end at the first Ctrl-Z.
std::string Translated(std::string_view raw) {
  raw = raw.substr(0, raw.find('\x1a'));
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t block = std::size_t{1} + data[0] % 64;
  std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);

  TextReader reader(std::make_unique<ShortReads>(raw, block));
  std::vector<std::string> lines;
  std::vector<std::int64_t> offsets;
  std::string all;
  for (;;) {
    std::int64_t offset = reader.Tell();
    std::string line;
    if (!reader.ReadLine(line)) {
      FUZZ_CHECK(line.empty());
      break;
    }
    FUZZ_CHECK(!line.empty());
    // A line is read whole: only the end of the text stops it before its LF.
    std::size_t lf = line.find('\n');
    FUZZ_CHECK(lf == std::string::npos || lf == line.size() - 1);
    if (!lines.empty()) FUZZ_CHECK(lines.back().back() == '\n');
    offsets.push_back(offset);
    lines.push_back(line);
    all += line;
  }
  FUZZ_CHECK(!reader.Failed());
  FUZZ_CHECK(all == Translated(raw));
  std::string line;
  FUZZ_CHECK(!reader.ReadLine(line));
  std::size_t ctrl_z = raw.find('\x1a');
  FUZZ_CHECK(reader.Tell() ==
             static_cast<std::int64_t>(ctrl_z == std::string_view::npos ? raw.size() : ctrl_z));

  // Each line's offset is where its raw bytes begin: the bytes before it
  // translate to the lines before it.
  // (A CR LF counts once; no offset falls between its two bytes.)
  std::vector<std::size_t> translated_length(raw.size() + 1, 0);
  for (std::size_t k = 1; k <= raw.size(); ++k) {
    bool lf_of_pair = raw[k - 1] == '\n' && k >= 2 && raw[k - 2] == '\r';
    translated_length[k] = translated_length[k - 1] + (lf_of_pair ? 0 : 1);
  }
  std::size_t before = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    FUZZ_CHECK(translated_length[static_cast<std::size_t>(offsets[i])] == before);
    before += lines[i].size();
    if (i + 1 < lines.size()) FUZZ_CHECK(offsets[i] < offsets[i + 1]);
  }
  // Whole blocks from the in-memory disk give the same lines.
  FakeDisk disk;
  disk.files["/pins"] = std::string(raw);
  std::unique_ptr<TextReader> whole = OpenTextReader(disk, "/pins");
  for (const std::string& expected : lines) {
    FUZZ_CHECK(whole->ReadLine(line) && line == expected);
  }
  FUZZ_CHECK(!whole->ReadLine(line) && !whole->Failed());

  // Reading again at a noted offset, last line first, gives the same line.
  for (std::size_t i = lines.size(); i-- > 0;) {
    FUZZ_CHECK(reader.Seek(offsets[i]));
    FUZZ_CHECK(reader.ReadLine(line));
    FUZZ_CHECK(line == lines[i]);
  }
  return 0;
}
