/*
 * Compares the word-wide and vector scans with plain byte loops on random strings; the fixed seeds
 * make a failing round repeat on the next run.
 */
#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace {

// Blocks of bytes where quotes, LF, CR, Ctrl-Z and bytes around 0x7F/0x80
// are common: both ways of finding them agree with a byte-by-byte look.
TEST(ByteScanTest, FindsWhatALookAtEachByteFinds) {
  const char common[] = {'"', '\n', '\r', '\x1a', '\x7f', '\x80', '\x81', '\xff', 'a', '\0'};
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    // At least 16 bytes, since the block finders read sixteen whatever the string's size; up to
    // 40, so FindLineBreak can take two vector steps and then an eight-byte tail.
    std::string bytes(std::uniform_int_distribution<std::size_t>(16, 40)(random), '\0');
    for (char& byte : bytes) {
      byte = random() % 3 == 0 ? static_cast<char>(random()) : common[random() % std::size(common)];
    }
    QuotesAndHighBytes expected;
    for (int i = 0; i < 16; ++i) {
      // Where char is signed, 0x80 would be negative and never exceed 0x7F without this cast.
      const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
      if (byte == '"') expected.quotes |= 1u << i;
      if (byte > 0x7F) expected.high |= 1u << i;
    }
    for (const QuotesAndHighBytes found :
         {FindQuotesAndHighBytes(bytes.data()), FindQuotesAndHighBytesPortable(bytes.data())}) {
      ASSERT_EQ(found.quotes, expected.quotes) << round;
      ASSERT_EQ(found.high, expected.high) << round;
    }
    const std::size_t line_break = bytes.find_first_of(std::string("\n\r\x1a"));
    ASSERT_EQ(FindLineBreak(bytes.data(), bytes.size()),
              line_break == std::string::npos ? bytes.size() : line_break)
        << round;
  }
}

// Loaded from the exact bytes, whatever they are, for every count.
TEST(ByteScanTest, LoadsTheFirstBytesOnly) {
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(12, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 4 == 0 ? 0 : random());
    // Count 5 joins loads at offsets 0 and 1, the second shifted by 8 bits, so bytes 1 to 3
    // overlap in place; counts 9 and 10 must give the same as 8.
    for (std::size_t count = 0; count <= 10; ++count) {
      std::uint64_t expected = 0;
      for (std::size_t i = 0; i < std::min<std::size_t>(count, 8); ++i) {
        expected |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
      }
      ASSERT_EQ(LoadLowBytes(bytes.data(), count), expected) << count;
    }
  }
}

}  // namespace
