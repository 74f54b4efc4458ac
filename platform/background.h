// Work that runs on a second thread while the caller goes on. Where no
// thread can be had, it runs when its result is asked for; what it throws
// comes out of Take() either way, and work not taken is waited for when it
// goes out of scope.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <system_error>
#include <utility>

template <typename Result>
class Background {
 public:
  explicit Background(std::function<Result()> work) : work_(std::move(work)) {
    try {
      future_ = std::async(std::launch::async, work_);
    } catch (const std::system_error&) {
    }
  }

  Result Take() { return future_.valid() ? future_.get() : work_(); }

 private:
  std::function<Result()> work_;
  std::future<Result> future_;
};

// Runs work(begin, end) on the two halves of [0, count), which meet at
// count / 2: the lower here, the upper on a second thread; below `grain`
// items, the whole here, where a thread would cost more than it saves. The
// upper half never begins at 0.
// Returns when both are done.
template <typename Work>
void ForBothHalves(std::size_t count, std::size_t grain, Work work) {
  if (count < grain || count < 2) {
    work(std::size_t{0}, count);
    return;
  }
  const std::size_t half = count / 2;
  Background<void> upper([&] { work(half, count); });
  work(std::size_t{0}, half);
  upper.Take();
}
