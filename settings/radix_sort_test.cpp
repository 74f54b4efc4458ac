#include "settings/radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// As a stable sort by the bits in [low, high), for ranges of every kind,
// keys that share all those bits among them.
TEST(RadixSortTest, SortsByTheBitsAskedForKeepingTheOrderOfEquals) {
  const std::pair<int, int> ranges[] = {{0, 64}, {20, 64}, {0, 11}, {3, 5}, {7, 7}, {40, 52}};
  std::mt19937_64 random(9);
  for (const auto& [low, high] : ranges) {
    for (std::size_t count : {0, 1, 2, 100, 5000}) {
      std::vector<std::uint64_t> keys(count);
      for (std::uint64_t& key : keys) key = random() % 4 == 0 ? 42 : random();
      auto bits = [low = low, high = high](std::uint64_t key) {
        return high - low == 64 ? key : (key >> low) & ((std::uint64_t{1} << (high - low)) - 1);
      };
      std::vector<std::uint64_t> expected = keys;
      std::stable_sort(expected.begin(), expected.end(),
                       [&](std::uint64_t a, std::uint64_t b) { return bits(a) < bits(b); });
      RadixSort(keys, low, high);
      EXPECT_EQ(keys, expected) << low << ".." << high << ", " << count << " keys";
    }
  }
}

}  // namespace
