// Work that runs on a second thread while the caller goes on: the one way
// the program starts a thread. Where no thread can be had (or none is
// asked for), it runs when its result is asked for; what it throws comes out
// of Take() either way, and work not taken is waited for when it goes out of
// scope.
#pragma once

#include <functional>
#include <future>
#include <system_error>
#include <utility>

template <typename Result>
class Background {
 public:
  explicit Background(std::function<Result()> work, bool thread = true) : work_(std::move(work)) {
    if (!thread) return;
    try {
      future_ = std::async(std::launch::async, work_);
    } catch (const std::system_error&) {
    }
  }

  // Whether the work runs on a thread of its own.
  bool running() const { return future_.valid(); }

  Result Take() { return future_.valid() ? future_.get() : work_(); }

 private:
  std::function<Result()> work_;
  std::future<Result> future_;
};
