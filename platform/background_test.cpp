#include "platform/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace {

// Every item is worked on once, in two halves from `grain` items on, and a
// failure in either half comes out of the call once both are done.
TEST(ForBothHalvesTest, WorksOnEveryItemOnceAndPassesFailuresOn) {
  struct Case {
    std::size_t count, grain;
    std::vector<std::pair<std::size_t, std::size_t>> calls;  // sorted
  };
  const Case cases[] = {
      {0, 1, {{0, 0}}},           {1, 1, {{0, 1}}}, {9, 10, {{0, 9}}}, {10, 10, {{0, 5}, {5, 10}}},
      {11, 2, {{0, 5}, {5, 11}}},
  };
  for (const Case& c : cases) {
    std::vector<std::atomic<int>> seen(c.count);
    std::vector<std::pair<std::size_t, std::size_t>> calls(2);
    std::atomic<int> made = 0;
    ForBothHalves(c.count, c.grain, [&](std::size_t begin, std::size_t end) {
      calls[begin == 0 ? 0 : 1] = {begin, end};
      ++made;
      for (std::size_t i = begin; i < end; ++i) ++seen[i];
    });
    calls.resize(static_cast<std::size_t>(made.load()));
    EXPECT_EQ(calls, c.calls) << c.count << " " << c.grain;
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(seen[i].load(), 1) << i;
  }
  for (std::size_t failing : {std::size_t{0}, std::size_t{1}}) {
    std::atomic<int> done = 0;
    EXPECT_THROW(ForBothHalves(100, 10,
                               [&](std::size_t begin, std::size_t) {
                                 if ((begin == 0 ? 0 : 1) == failing) throw std::bad_alloc();
                                 ++done;
                               }),
                 std::bad_alloc)
        << failing;
    EXPECT_EQ(done.load(), 1) << failing;
  }
}

TEST(BackgroundTest, GivesTheResultOrWhatTheWorkThrew) {
  Background<std::string> made([] { return std::string("made"); });
  EXPECT_EQ(made.Take(), "made");
  Background<int> failed([]() -> int { throw std::bad_alloc(); });
  EXPECT_THROW(failed.Take(), std::bad_alloc);
}

}  // namespace
