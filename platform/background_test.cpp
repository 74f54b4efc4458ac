#include "platform/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// On a thread of its own or, without one, when taken: the same result, and
// what the work throws comes out of Take().
TEST(BackgroundTest, GivesTheResultOrWhatTheWorkThrew) {
  for (bool thread : {true, false}) {
    SCOPED_TRACE(thread ? "on a thread" : "without one");
    const std::thread::id caller = std::this_thread::get_id();
    Background<bool> where([caller] { return std::this_thread::get_id() == caller; }, thread);
    EXPECT_EQ(where.running(), thread);
    EXPECT_EQ(where.Take(), !thread);
    Background<int> failing([]() -> int { throw std::runtime_error("work"); }, thread);
    EXPECT_THROW(failing.Take(), std::runtime_error);
  }
}

// Work on a thread that is never taken is waited for: it has ended once the
// Background is gone.
TEST(BackgroundTest, WorkNotTakenIsWaitedFor) {
  std::atomic<bool> ended{false};
  {
    Background<void> work([&ended] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ended = true;
    });
  }
  EXPECT_TRUE(ended);
}

}  // namespace
