// A stage's result, or how the run stops there: the one way the stages of a
// run tell a failure to the driver that calls them in turn.
#pragma once

#include <string>
#include <utility>
#include <variant>

// What a stopped run shows, and where. A stage that has shown its message
// itself (the report file's fixed text on standard error, say) stops with
// none.
struct Stop {
  enum class Shown { kNothing, kMessageBox, kReport };
  Shown shown = Shown::kNothing;
  std::string message;
};

inline Stop MessageBoxStop(std::string message) { return {Stop::Shown::kMessageBox, message}; }
inline Stop ReportStop(std::string message) { return {Stop::Shown::kReport, message}; }

template <class T>
class Staged {
 public:
  Staged(T value) : value_(std::move(value)) {}   // NOLINT: a stage returns its value as it is
  Staged(Stop stop) : value_(std::move(stop)) {}  // NOLINT: or its stop
  bool ok() const { return value_.index() == 0; }
  T& operator*() { return std::get<0>(value_); }
  T* operator->() { return &std::get<0>(value_); }
  Stop& stop() { return std::get<1>(value_); }

 private:
  std::variant<T, Stop> value_;
};

// A stage that makes nothing but may stop.
struct Done {};
