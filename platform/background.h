// Work that runs on a second thread while the caller goes on: the disk's
// syncs and closes, which wait on the device. Where no thread can be had, the work runs at once, in
// the constructor; what the work throws comes out of Wait() either way, and a task not waited for
// is waited for when it goes out of scope.
#pragma once

#include <exception>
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
      std::promise<Result> done;
      future_ = done.get_future();
      try {
        done.set_value(work());
      } catch (...) {
        done.set_exception(std::current_exception());
      }
    }
  }

  Result Wait() { return future_.get(); }

 private:
  std::future<Result> future_;
};
