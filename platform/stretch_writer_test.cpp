/*
 * Checks that stretches written by two alternating threads land in the file just as one thread
 * would put them there, and that a failure ends the work early. Apart from the failing-disk test,
 * the tests go through one helper, which writes numbered stretches to a fake disk and returns the
 * result beside the file's bytes, so both ways of running meet the same expectations.
 */
#include "platform/stretch_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/disk_fake.h"
#include "platform/text_mode_test_support.h"

namespace {

// Stretch 0 is 11 bytes long and stretch 40 is 40012, so from stretch 1 on the texts outgrow the
// 100 bytes announced for each.
std::string StretchText(std::size_t k) {
  return "stretch " + std::to_string(k) + "\n" + std::string(k * 1000, 'x') + "\n";
}

struct Outcome {
  bool written;
  std::string file;
};

// Writes `count` stretches, on two threads or on one, stretch `failing`
// returning false and stretch `throwing` throwing.
Outcome WriteStretches(bool two_threads, std::size_t count, std::size_t failing = SIZE_MAX,
                       std::size_t throwing = SIZE_MAX) {
  FakeDisk disk;
  std::unique_ptr<TextWriter> output = OpenTextWriter(disk, "f", WriteMode::kTruncate);
  output->Write("head\n");
  bool written = WriteStretchesInOrder(
      *output, count, 100,
      [&](std::size_t k, int thread, TextWriter& into) {
        EXPECT_EQ(thread, two_threads ? static_cast<int>(k % 2) : 0) << k;
        if (k == throwing) throw std::runtime_error("stretch " + std::to_string(k));
        into.Write(StretchText(k));
        // The text is written before false is returned. On two threads a failing even stretch has
        // then gone to `output`, while an odd one stays behind in its memory buffer.
        return k != failing;
      },
      two_threads);
  output->Finish(/*sync=*/false);
  return {written, disk.files["f"]};
}

TEST(StretchWriterTest, StretchesLandInOrderTranslatedOnce) {
  for (bool two_threads : {true, false}) {
    // Counts 0 and 1 start no second thread; 41 sends the buffers round many times. An LF
    // translated twice would show as CR CR LF.
    for (std::size_t count : {0, 1, 2, 3, 8, 41}) {
      SCOPED_TRACE(testing::Message() << count << (two_threads ? " on two threads" : " on one"));
      std::string expected = "head\n";
      for (std::size_t k = 0; k < count; ++k) expected += StretchText(k);
      Outcome outcome = WriteStretches(two_threads, count);
      EXPECT_TRUE(outcome.written);
      EXPECT_EQ(outcome.file, OnDisk(expected));
    }
  }
}

// A stretch that fails, on either thread, ends the writing there: no later
// stretch reaches the file.
TEST(StretchWriterTest, AFailedStretchEndsTheWriting) {
  for (bool two_threads : {true, false}) {
    for (std::size_t failing : {0, 1, 4, 7, 9}) {
      SCOPED_TRACE(testing::Message() << failing << (two_threads ? " on two threads" : " on one"));
      Outcome outcome = WriteStretches(two_threads, 10, failing);
      EXPECT_FALSE(outcome.written);
      for (std::size_t k = failing + 1; k < 10; ++k) {
        EXPECT_EQ(outcome.file.find("stretch " + std::to_string(k) + "\r\n"), std::string::npos);
      }
    }
  }
}

TEST(StretchWriterTest, WhatAStretchThrowsComesOut) {
  for (bool two_threads : {true, false}) {
    // On two threads, 0 and 6 throw in the calling thread; 1 and 9 throw in the second and are
    // rethrown by Receive().
    for (std::size_t throwing : {0, 1, 6, 9}) {
      SCOPED_TRACE(testing::Message() << throwing << (two_threads ? " on two threads" : " on one"));
      EXPECT_THROW(WriteStretches(two_threads, 10, SIZE_MAX, throwing), std::runtime_error);
    }
  }
}

TEST(StretchWriterTest, AFailedFileStopsTheWriting) {
  FakeDisk disk;
  disk.fail = [](DiskOp op, const std::string&) { return op == DiskOp::kWrite; };
  std::unique_ptr<TextWriter> output = OpenTextWriter(disk, "f", WriteMode::kTruncate);
  std::atomic<std::size_t> calls = 0;
  // The result is not checked: a failed output merely ends the loop, which can still return true,
  // so Failed() is what tells.
  WriteStretchesInOrder(*output, 50, 100, [&](std::size_t, int, TextWriter& into) {
    ++calls;
    into.Write(std::string(100000, 'y'));
    return true;
  });
  EXPECT_TRUE(output->Failed());
  EXPECT_LT(calls, 50u);
}

}  // namespace
