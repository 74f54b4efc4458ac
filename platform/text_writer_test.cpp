#include "platform/text_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "platform/disk_fake.h"

namespace {

using namespace std::string_literals;

// A disk that logs the operations on its files and fails the chosen one.
struct LoggingDisk {
  FakeDisk disk;
  std::vector<DiskOp> ops;
  std::optional<DiskOp> failing;
  // The hook captures this, so a LoggingDisk must stay where it was built. An operation is logged
  // before its outcome is decided, so a failed one appears in ops too; with failing empty the
  // comparison is false and everything succeeds.
  LoggingDisk() {
    disk.fail = [this](DiskOp op, const std::string&) {
      ops.push_back(op);
      return failing == op;
    };
  }
};

TEST(TextWriterTest, WritesEachLfAsCrLf) {
  struct Case {
    std::vector<std::string> writes;
    std::string file;
  };
  // The s suffix keeps the NUL inside the string, which a plain literal would end at. Bytes other
  // than LF must come through unchanged, and no text at all must still give an empty file that
  // finishes well.
  const Case cases[] = {
      {{"a\nb"}, "a\r\nb"},
      {{"a\n", "\n", "b\n"}, "a\r\n\r\nb\r\n"},
      {{"\r\n"}, "\r\r\n"},  // a CR already there is kept, as text mode does
      {{"x\0y\n"s}, "x\0y\r\n"s},
      {{"\x83\x5c\n"}, "\x83\x5c\r\n"},
      {{}, ""},
      {{""}, ""},
  };
  for (const Case& c : cases) {
    FakeDisk disk;
    std::unique_ptr<TextWriter> writer = OpenTextWriter(disk, "f", WriteMode::kTruncate);
    ASSERT_TRUE(writer);
    for (const std::string& text : c.writes) writer->Write(text);
    EXPECT_TRUE(writer->Finish(/*sync=*/true));
    EXPECT_EQ(disk.files["f"], c.file);
  }
}

TEST(TextWriterTest, LargeOutputArrivesWholeAndInOrder) {
  FakeDisk disk;
  std::unique_ptr<TextWriter> writer = OpenTextWriter(disk, "f", WriteMode::kTruncate);
  ASSERT_TRUE(writer);
  std::string expected;
  // The rows come to 318,890 bytes, so the 64 KiB buffer fills and is written out four times along
  // the way; a row lost or repeated at such a border would show in the comparison.
  for (int i = 0; i < 30000; ++i) {
    writer->Write("row " + std::to_string(i) + "\n");
    expected += "row " + std::to_string(i) + "\r\n";
  }
  // One piece without any LF, about three times the buffer limit, takes the path that appends the
  // whole remainder at once.
  writer->Write(std::string(200000, 'z'));
  expected += std::string(200000, 'z');
  EXPECT_TRUE(writer->Finish(/*sync=*/false));
  EXPECT_EQ(disk.files["f"], expected);
}

// Text prepared with its line ends and written as is lands where it was
// written among the file's own writes, not translated again.
TEST(TextWriterTest, TextWrittenAsIsKeepsItsPlace) {
  const std::string prepared = "b\r\n" + std::string(70000, 'm') + "\r\n";

  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing);
    LoggingDisk logging;
    std::unique_ptr<TextWriter> writer = OpenTextWriter(logging.disk, "f", WriteMode::kTruncate);
    ASSERT_TRUE(writer);
    if (failing) logging.failing = DiskOp::kWrite;
    writer->Write("a\n");
    writer->WriteAsIs(prepared);
    writer->Write("c\n");
    if (failing) {
      EXPECT_TRUE(writer->Failed());
      EXPECT_FALSE(writer->Finish(/*sync=*/false));
      continue;
    }
    EXPECT_TRUE(writer->Finish(/*sync=*/false));
    EXPECT_EQ(logging.disk.files["f"], "a\r\nb\r\n" + std::string(70000, 'm') + "\r\nc\r\n");
  }
}

// A file whose writes run out of memory, as a memory file's can.
class FileOutOfMemory : public WritableFile {
 public:
  bool Write(std::string_view) override { throw std::bad_alloc(); }
  bool Sync() override { return true; }
  bool Close() override { return true; }
};

// Dropped with text unwritten, as when an exception is on its way, a writer
// whose file runs out of memory ends quietly instead of ending the process.
TEST(TextWriterTest, DroppedWriterSwallowsAFileRunningOutOfMemory) {
  auto writer = std::make_unique<TextWriter>(std::make_unique<FileOutOfMemory>());
  // Far below the buffer limit, so the file is not touched yet; the exception comes from the flush
  // in the destructor, on the next line.
  writer->Write("kept in the buffer\n");
  writer.reset();
  // Getting here is the check: an exception leaving a destructor would end the process.
  SUCCEED();
}

TEST(TextWriterTest, ModesTruncateOrAppend) {
  FakeDisk disk;
  disk.files["f"] = "old\r\n";
  std::unique_ptr<TextWriter> writer = OpenTextWriter(disk, "f", WriteMode::kAppend);
  ASSERT_TRUE(writer);
  writer->Write("new\n");
  EXPECT_TRUE(writer->Finish(false));
  EXPECT_EQ(disk.files["f"], "old\r\nnew\r\n");

  // The finished writer is destroyed by this assignment, after the new one has opened the file; it
  // holds no file any more and so does nothing to it.
  writer = OpenTextWriter(disk, "f", WriteMode::kTruncate);
  ASSERT_TRUE(writer);
  writer->Write("only\n");
  EXPECT_TRUE(writer->Finish(false));
  EXPECT_EQ(disk.files["f"], "only\r\n");
}

TEST(TextWriterTest, FinishReportsAFailureAtEachStepAndAlwaysCloses) {
  struct Case {
    std::optional<DiskOp> failing;
    bool sync;
    bool ok;
    std::vector<DiskOp> ops;  // what reached the file after it was opened
  };
  using enum DiskOp;
  // A failed write skips the sync but not the close, and a failed sync still leads to the close. A
  // failing close alone is enough to make Finish() return false.
  const Case cases[] = {
      {std::nullopt, true, true, {kWrite, kSync, kClose}},
      {std::nullopt, false, true, {kWrite, kClose}},
      {kWrite, true, false, {kWrite, kClose}},
      {kSync, true, false, {kWrite, kSync, kClose}},
      {kClose, true, false, {kWrite, kSync, kClose}},
      {kClose, false, false, {kWrite, kClose}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "failing " << (c.failing ? int(*c.failing) : -1)
                                    << (c.sync ? " with sync" : " without sync"));
    LoggingDisk logging;
    std::unique_ptr<TextWriter> writer = OpenTextWriter(logging.disk, "f", WriteMode::kTruncate);
    ASSERT_TRUE(writer);
    // Drops the open from the log, so that the expected lists start with the first write.
    logging.ops.clear();
    logging.failing = c.failing;
    writer->Write("a\n");
    EXPECT_FALSE(writer->Failed());  // nothing reaches the file before the buffer is full
    EXPECT_EQ(writer->Finish(c.sync), c.ok);
    EXPECT_EQ(writer->Failed(), !c.ok);
    EXPECT_EQ(logging.ops, c.ops);
    // The destructor finds no file after Finish(), so it must add nothing to the log.
    writer.reset();
    EXPECT_EQ(logging.ops, c.ops);  // closed once only
  }
}

TEST(TextWriterTest, FirstFailureSticks) {
  LoggingDisk logging;
  std::unique_ptr<TextWriter> writer = OpenTextWriter(logging.disk, "f", WriteMode::kTruncate);
  ASSERT_TRUE(writer);
  logging.failing = DiskOp::kWrite;
  writer->Write(std::string(100000, 'a'));  // more than one buffer: written out at once
  EXPECT_TRUE(writer->Failed());
  // The disk works again from here on, so whatever still fails does so because the writer
  // remembers the first failure.
  logging.failing.reset();
  writer->Write("later\n");
  EXPECT_FALSE(writer->Finish(true));
  EXPECT_TRUE(logging.disk.files["f"].empty());
  // The one write is the failed one: neither the later text nor Finish() tries again, and Finish()
  // does not sync.
  EXPECT_EQ(std::count(logging.ops.begin(), logging.ops.end(), DiskOp::kWrite), 1);
  EXPECT_EQ(std::count(logging.ops.begin(), logging.ops.end(), DiskOp::kSync), 0);
}

TEST(TextWriterTest, WithoutFinishTheDestructorWritesAndClosesWithoutSync) {
  LoggingDisk logging;
  std::unique_ptr<TextWriter> writer = OpenTextWriter(logging.disk, "f", WriteMode::kTruncate);
  ASSERT_TRUE(writer);
  logging.ops.clear();
  writer->Write("a\n");
  writer.reset();
  // The log shows the buffered text going out before the close, with no sync between them.
  EXPECT_EQ(logging.ops, (std::vector<DiskOp>{DiskOp::kWrite, DiskOp::kClose}));
  EXPECT_EQ(logging.disk.files["f"], "a\r\n");
}

TEST(TextWriterTest, UseAfterFinishFails) {
  FakeDisk disk;
  std::unique_ptr<TextWriter> writer = OpenTextWriter(disk, "f", WriteMode::kTruncate);
  ASSERT_TRUE(writer);
  EXPECT_TRUE(writer->Finish(false));
  writer->Write("late\n");
  EXPECT_TRUE(writer->Failed());
  // A second Finish() has no file to close and returns false, although the first one succeeded.
  EXPECT_FALSE(writer->Finish(false));
  EXPECT_EQ(disk.files["f"], "");
}

TEST(TextWriterTest, OpenFailsWhenTheFileCannotBeOpened) {
  FakeDisk disk;
  disk.folders.insert("dir");
  EXPECT_EQ(OpenTextWriter(disk, "dir", WriteMode::kTruncate), nullptr);
  // Replaces the hook so that the open itself is refused, this time for a path that is not a
  // folder.
  disk.fail = [](DiskOp op, const std::string&) { return op == DiskOp::kOpenWrite; };
  EXPECT_EQ(OpenTextWriter(disk, "f", WriteMode::kAppend), nullptr);
  // Uses count() because operator[] would create the entry whose absence is being checked.
  EXPECT_FALSE(disk.files.count("f"));
}

// The file is the old one or the whole new one, never part of one, and no
// temporary stays, whichever step fails.
TEST(WriteWholeFileTest, TheOldFileOrTheWholeNewOne) {
  struct Case {
    std::optional<DiskOp> failing;
    WholeFile outcome;
  };
  const Case cases[] = {
      {std::nullopt, WholeFile::kWritten},       {DiskOp::kOpenWrite, WholeFile::kCannotOpen},
      {DiskOp::kWrite, WholeFile::kWriteFailed}, {DiskOp::kSync, WholeFile::kWriteFailed},
      {DiskOp::kClose, WholeFile::kWriteFailed}, {DiskOp::kReplace, WholeFile::kReplaceFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing ? static_cast<int>(*c.failing) : -1);
    LoggingDisk logging;
    logging.disk.files["f"] = "old\r\n";
    logging.failing = c.failing;
    const WholeFile outcome =
        WriteWholeFile(logging.disk, "f", [](TextWriter& out) { out.Write("new\n"); });
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(logging.disk.files["f"], c.outcome == WholeFile::kWritten ? "new\r\n" : "old\r\n");
    EXPECT_EQ(logging.disk.files.count(TemporaryOf("f")), 0u);
  }
}

// As above for a writer that opens the file itself: the temporary has the
// rights before it is written, is synced after, and never stays.
TEST(WriteWholeFileAtTest, TheOldFileOrTheWholeNewOne) {
  struct Case {
    const char* name;
    std::optional<DiskOp> failing;  // on the temporary
    bool writer_fails;
    WholeFile outcome;
  };
  const Case cases[] = {
      {"written", std::nullopt, false, WholeFile::kWritten},
      {"cannot make", DiskOp::kOpenWrite, false, WholeFile::kCannotOpen},
      {"writer fails", std::nullopt, true, WholeFile::kWriteFailed},
      {"cannot sync", DiskOp::kSync, false, WholeFile::kWriteFailed},
      {"cannot close", DiskOp::kClose, false, WholeFile::kCannotOpen},
      {"cannot rename", DiskOp::kReplace, false, WholeFile::kReplaceFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDisk disk;
    disk.files["f"] = "old";
    disk.fail = [&c](DiskOp op, const std::string& path) {
      return c.failing == op && path == TemporaryOf("f");
    };
    FileRights rights;
    rights.mode = 0640;
    std::vector<std::string> seen;  // what the writer found at its path
    const WholeFile outcome = WriteWholeFileAt(
        disk, "f",
        [&](const std::string& temporary) {
          seen.push_back(disk.files.count(temporary) ? disk.files[temporary] : "absent");
          EXPECT_EQ(disk.RightsOf(temporary)->mode, 0640u);
          disk.files[temporary] = "new";
          return !c.writer_fails;
        },
        &rights);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(disk.files["f"], c.outcome == WholeFile::kWritten ? "new" : "old");
    if (c.outcome == WholeFile::kWritten) {
      EXPECT_EQ(disk.RightsOf("f")->mode, 0640u);
    }
    EXPECT_EQ(disk.files.count(TemporaryOf("f")), 0u);
    EXPECT_EQ(seen, c.outcome == WholeFile::kCannotOpen ? std::vector<std::string>{}
                                                        : std::vector<std::string>{""});
  }
}

}  // namespace
