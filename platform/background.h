// Work that runs on a second thread while the caller goes on, so that a run
// uses both cores. Where no thread can be had, the work runs in Wait()
// instead; what the work throws comes out of Wait() either way, and a task
// not waited for is waited for when it goes out of scope.
#pragma once

#include <functional>
#include <future>
#include <system_error>
#include <utility>

template <typename Result>
class Background {
 public:
  explicit Background(std::function<Result()> work) {
    try {
      future_ = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
      work_ = std::move(work);
    }
  }

  Result Wait() { return future_.valid() ? future_.get() : work_(); }

 private:
  std::future<Result> future_;
  std::function<Result()> work_;
};
