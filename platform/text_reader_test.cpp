/*
 * Checks the lines, raw offsets and end states that TextReader gives for contents held in memory.
 * One table of cases is read as copies and as views, first in full-size blocks and then a few
 * bytes at a time, and each line found is sought and read once more. The other tests use the fake
 * disk's failure hook to count the reads and seeks that reach the file, or to make one of them
 * fail.
 */
#include "platform/text_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/disk_fake.h"

namespace {

using namespace std::string_literals;

// Hands out at most `chunk` bytes per read, so every byte boundary of the
// content becomes a block boundary of the reader once.
class ChunkedFile : public ReadableFile {
 public:
  ChunkedFile(std::string content, std::size_t chunk)
      : content_(std::move(content)), chunk_(chunk) {}
  std::int64_t Read(char* buffer, std::size_t size) override {
    // Seek() keeps position_ within the content, so the subtraction cannot wrap. At the end the
    // count is 0, which the reader takes for the end of the file; a short count above 0 is just a
    // small block.
    std::size_t count = std::min({size, chunk_, content_.size() - position_});
    std::copy_n(content_.data() + position_, count, buffer);
    position_ += count;
    return static_cast<std::int64_t>(count);
  }
  bool Seek(std::int64_t offset) override {
    position_ = std::min(content_.size(), static_cast<std::size_t>(offset));
    return true;
  }

 private:
  std::string content_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

// `offset` is Tell() before the line was read, in raw file bytes, while `text` is the translated
// line. In "a\r\nbc\r\n" the second line has offset 3, though the first line's text is only two
// bytes.
struct Line {
  std::int64_t offset;
  std::string text;
};

// Every line, read as copies or as views.
std::vector<Line> ReadAll(TextReader& reader, bool views = false) {
  std::vector<Line> lines;
  std::string text;
  std::string_view view;
  for (;;) {
    std::int64_t offset = reader.Tell();
    if (views) {
      if (!reader.ReadLine(view, text)) {
        // At the end the view shows the spill string, which the failed read has cleared.
        EXPECT_TRUE(view.empty());
        break;
      }
      // Copied at once, for the view is valid only until the next read.
      lines.push_back({offset, std::string(view)});
      continue;
    }
    if (!reader.ReadLine(text)) break;
    lines.push_back({offset, text});
  }
  EXPECT_TRUE(text.empty());
  return lines;
}

// `lines` holds the texts after translation, but `end_offset` counts raw bytes, CRs included, and
// stops at a Ctrl-Z instead of after it: "a\r\nb\x1a" ends at 4.
struct Case {
  const char* name;
  std::string content;
  std::vector<std::string> lines;
  std::int64_t end_offset;  // Tell() once reading has ended
};

std::vector<Case> Cases() {
  const std::string x2046(2046, 'x'), x2047(2047, 'x'), x2048(2048, 'x');
  // A block ends after byte 65535: the CR is its last byte, the LF the next block's first.
  const std::string x65535(65535, 'x');
  // A CR is dropped only when an LF follows directly: in "a\r\r\n" the first CR stays as text and
  // the second goes, leaving "a\r\n". The "ctrl-z first" literal is split because the letters of
  // "abc" would otherwise be read as more hex digits of the escape. The contents with NUL bytes
  // need the s suffix, since a plain literal would end at its first NUL.
  return {
      {"crlf", "a\r\nbc\r\n", {"a\n", "bc\n"}, 7},
      {"lf", "a\nbc\n", {"a\n", "bc\n"}, 5},
      {"blank lines", "\r\n\n\r\n", {"\n", "\n", "\n"}, 5},
      {"lone cr inside", "a\rb\r\n", {"a\rb\n"}, 5},
      {"cr cr lf", "a\r\r\n", {"a\r\n"}, 4},
      {"lone cr at the end", "a\r", {"a\r"}, 2},
      {"lf cr", "a\n\rb", {"a\n", "\rb"}, 4},
      {"no final line end", "a\r\nb", {"a\n", "b"}, 4},
      {"empty file", "", {}, 0},
      {"2047 + crlf", x2047 + "\r\nc", {x2047 + "\n", "c"}, 2050},
      {"2048 + crlf", x2048 + "\r\n", {x2048 + "\n"}, 2050},
      {"2048 + lf", x2048 + "\n", {x2048 + "\n"}, 2049},
      {"lone cr as byte 2047", x2046 + "\rb\n", {x2046 + "\rb\n"}, 2049},
      {"long line without a line end", std::string(4100, 'y'), {std::string(4100, 'y')}, 4100},
      {"crlf across blocks", x65535 + "\r\nc\n", {x65535 + "\n", "c\n"}, 65539},
      {"lone cr across blocks", x65535 + "\rc\n", {x65535 + "\rc\n"}, 65538},
      {"ctrl-z ends a long line", x65535 + "ab\x1a\n", {x65535 + "ab"}, 65537},
      {"ctrl-z ends the file", "a\r\nb\x1a\r\nc\r\n", {"a\n", "b"}, 4},
      {"ctrl-z first",
       "\x1a"
       "abc\n",
       {},
       0},
      {"ctrl-z after cr", "a\r\x1a\n", {"a\r"}, 2},
      {"ctrl-z after line end", "a\n\x1a", {"a\n"}, 2},
      {"nul bytes", "a\0b\r\n\0\n"s, {"a\0b\n"s, "\0\n"s}, 7},
      {"shift-jis bytes", "\x83\x5c\x82\xa0\r\n", {"\x83\x5c\x82\xa0\n"}, 6},
  };
}

// Expects a fresh reader, since the lines are compared from the start of the content. It returns
// void because the ASSERT macros need that; a failed one leaves this case and the caller goes on
// with the next.
void CheckCase(const Case& c, TextReader& reader, bool views) {
  std::vector<Line> lines = ReadAll(reader, views);
  std::vector<std::string> texts;
  for (const Line& line : lines) texts.push_back(line.text);
  EXPECT_EQ(texts, c.lines);
  EXPECT_EQ(reader.Tell(), c.end_offset);
  EXPECT_FALSE(reader.Failed());
  // A line's offset taken before its read brings the same line back, in any order.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    std::string text;
    // Going backwards, each target lies before Tell(), so every seek goes to the file and not to
    // the block, where a view may have turned a CR into an LF. The first seek also has to clear
    // the end state, Ctrl-Z included.
    ASSERT_TRUE(reader.Seek(it->offset));
    ASSERT_TRUE(reader.ReadLine(text));
    EXPECT_EQ(text, it->text) << "at offset " << it->offset;
  }
}

TEST(TextReaderTest, ReadsAsWindowsTextMode) {
  for (const bool views : {false, true}) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + (views ? ", views" : ""));
      FakeDisk disk;
      disk.files["f"] = c.content;
      // Opened this way the reader uses blocks of kReadBlockBytes, 65536 bytes, the size that the
      // cases with 65535 bytes are built around.
      std::unique_ptr<TextReader> reader = OpenTextReader(disk, "f");
      ASSERT_TRUE(reader);
      CheckCase(c, *reader, views);
    }
  }
}

TEST(TextReaderTest, SameLinesWhateverTheBlockBoundaries) {
  for (const bool views : {false, true}) {
    // With one byte a read, each CR LF is split between two blocks and no line lies whole in one,
    // so the view form has to fall back on its spill string. With three bytes some lines do fit,
    // as the second of "\r\n\n\r\n" does, and both ways alternate within one file.
    for (std::size_t chunk : {1, 2, 3}) {
      for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk) +
                     (views ? ", views" : ""));
        TextReader reader(std::make_unique<ChunkedFile>(c.content, chunk));
        CheckCase(c, reader, views);
      }
    }
  }
}

// Counts the reads and seeks that reach the file.
struct CountingDisk {
  FakeDisk disk;
  int reads = 0;
  int seeks = 0;
  CountingDisk() {
    // The hook returns false, so nothing fails; it serves as a counter. It holds `this`, so the
    // struct must stay where it was made: a copy's hook would go on counting in the original.
    disk.fail = [this](DiskOp op, const std::string&) {
      reads += op == DiskOp::kRead;
      seeks += op == DiskOp::kSeek;
      return false;
    };
  }
};

TEST(TextReaderTest, SeekAheadWithinTheBlockDoesNotReadAgain) {
  CountingDisk counting;
  counting.disk.files["f"] = "one\r\ntwo\r\nthree\r\n";
  std::unique_ptr<TextReader> reader = OpenTextReader(counting.disk, "f");
  ASSERT_TRUE(reader);
  std::string spill;
  std::string_view line;
  ASSERT_TRUE(reader->ReadLine(line, spill));
  EXPECT_EQ(line, "one\n");
  // Taken after the first line, so that the block's own read is not held against the seek.
  const int reads = counting.reads;
  // "three" starts at 10, after two lines of 5 raw bytes. Tell() is 5 and the block ends at 17, so
  // Seek() only moves the position within the block.
  ASSERT_TRUE(reader->Seek(10));
  ASSERT_TRUE(reader->ReadLine(line, spill));
  EXPECT_EQ(line, "three\n");
  EXPECT_EQ(counting.reads, reads);
  EXPECT_EQ(counting.seeks, 0);
  // Back before Tell(), where a view's line end was rewritten, the file is read again.
  ASSERT_TRUE(reader->Seek(0));
  ASSERT_TRUE(reader->ReadLine(line, spill));
  EXPECT_EQ(line, "one\n");
  ASSERT_TRUE(reader->ReadLine(line, spill));
  EXPECT_EQ(line, "two\n");
  // Only the step back to 0 reached the file; "two" then came from the block it had read.
  EXPECT_EQ(counting.seeks, 1);
}

TEST(TextReaderTest, SeekOutsideTheBlockReadsFromTheFile) {
  CountingDisk counting;
  std::string content;
  // This makes 228890 bytes, more than three blocks, so early and late lines cannot be in hand
  // together.
  for (int i = 0; i < 20000; ++i) content += "line " + std::to_string(i) + "\r\n";
  counting.disk.files["f"] = content;
  std::unique_ptr<TextReader> reader = OpenTextReader(counting.disk, "f");
  ASSERT_TRUE(reader);
  std::vector<Line> lines = ReadAll(*reader);
  ASSERT_EQ(lines.size(), 20000u);
  EXPECT_EQ(lines[19999].text, "line 19999\n");
  for (std::size_t i : {std::size_t{3}, std::size_t{19000}, std::size_t{5}}) {
    std::string text;
    ASSERT_TRUE(reader->Seek(lines[i].offset));
    ASSERT_TRUE(reader->ReadLine(text));
    EXPECT_EQ(text, lines[i].text);
  }
  EXPECT_GT(counting.seeks, 0);
}

TEST(TextReaderTest, SeekPastTheEndReadsNothing) {
  FakeDisk disk;
  disk.files["f"] = "a\n";
  std::unique_ptr<TextReader> reader = OpenTextReader(disk, "f");
  ASSERT_TRUE(reader);
  std::string line;
  // An offset past the end is accepted, and the next read just finds no more bytes, which is an
  // end and not a failure. A negative offset is refused before the file is asked.
  ASSERT_TRUE(reader->Seek(100));
  EXPECT_FALSE(reader->ReadLine(line));
  EXPECT_FALSE(reader->Failed());
  EXPECT_FALSE(reader->Seek(-1));
}

TEST(TextReaderTest, ReadFailureEndsReading) {
  // Fails the read of the first or the second block; the second comes mid-line.
  std::string content = std::string(70000, 'a') + "\r\nb\r\n";
  for (int failing_read : {1, 2}) {
    SCOPED_TRACE(failing_read);
    FakeDisk disk;
    disk.files["f"] = content;
    int reads = 0;
    disk.fail = [&](DiskOp op, const std::string&) {
      // The && counts reads alone, so opening the file does not shift which read fails.
      return op == DiskOp::kRead && ++reads == failing_read;
    };
    std::unique_ptr<TextReader> reader = OpenTextReader(disk, "f");
    ASSERT_TRUE(reader);
    std::string line;
    int lines = 0;
    while (reader->ReadLine(line)) ++lines;
    EXPECT_TRUE(reader->Failed());
    // When the second read fails, 65536 bytes of the line have already been gathered; they are
    // dropped, so that a cut-off line is not taken for a whole one.
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(lines, 0);  // the first line runs into the second block
    // A read error is final: Seek() clears the end state but not the failure, so even a valid
    // offset is refused.
    EXPECT_FALSE(reader->Seek(0));
    EXPECT_FALSE(reader->ReadLine(line));
  }
}

TEST(TextReaderTest, FailedSeekEndsReading) {
  FakeDisk disk;
  disk.files["f"] = std::string(70000, 'a') + "\n";
  disk.fail = [](DiskOp op, const std::string&) { return op == DiskOp::kSeek; };
  std::unique_ptr<TextReader> reader = OpenTextReader(disk, "f");
  ASSERT_TRUE(reader);
  std::string line;
  // Reading straight through needs no seek, so the failing hook is not felt until the Seek(0)
  // below.
  while (reader->ReadLine(line)) {
  }
  EXPECT_FALSE(reader->Seek(0));
  EXPECT_TRUE(reader->Failed());
  EXPECT_FALSE(reader->ReadLine(line));
}

TEST(TextReaderTest, OpenFailsWithoutAFile) {
  FakeDisk disk;
  disk.files["f"] = "a\n";
  // A missing file and a refused open give the same null, so a caller learns of either before it
  // has a reader to ask.
  EXPECT_EQ(OpenTextReader(disk, "missing"), nullptr);
  disk.fail = [](DiskOp op, const std::string&) { return op == DiskOp::kOpenRead; };
  EXPECT_EQ(OpenTextReader(disk, "f"), nullptr);
}

}  // namespace
