// What a run needs from the operating system besides files: message boxes,
// standard error, the program's own folder, and starting other programs.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Host {
 public:
  virtual ~Host() = default;
  // Shows a message (Shift-JIS) and returns when the user has closed it.
  virtual void ShowMessage(std::string_view text) = 0;
  // Tells findings of the design checks (Shift-JIS), whole lines each ending
  // with LF, where a console shows messages; never in a box that waits, so
  // the run stays a batch. Many at once: a list may have many findings.
  virtual void ShowFindings(std::string_view lines) = 0;
  // Writes a text (Shift-JIS) to the standard error stream as it is shown there.
  virtual void WriteStandardError(std::string_view text) = 0;
  // Folder of the running program's own file, without a trailing separator.
  virtual std::string ProgramFolder() = 0;
  // Starts `program` with `argument`, without a shell, and waits for its end.
  // False when it could not be started.
  virtual bool RunAndWait(const std::string& program, const std::string& argument) = 0;
  // Shows `path` in the system's text viewer; not waited for, failure ignored.
  virtual void StartViewer(const std::string& path) = 0;
  // Shows a page (an HTML file) in the system's browser; not waited for,
  // failure ignored.
  virtual void StartBrowser(const std::string& path) = 0;
  // The local date and time, "YYYY-MM-DD hh:mm:ss", for what a run writes.
  virtual std::string LocalTime() = 0;
  // The same clock as seconds since 1970-01-01 00:00 UTC, for files that keep
  // their dates in universal time.
  virtual std::int64_t UniversalTime() = 0;
  // A clock that never goes back, for waits.
  virtual std::chrono::milliseconds Now() = 0;
  virtual void Sleep(std::chrono::milliseconds time) = 0;
};

std::unique_ptr<Host> MakeRealHost();

// "YYYY-MM-DD hh:mm:ss", each field filled with zeros in front.
inline std::string FormatLocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::string text;
  auto put = [&text](int value, int digits, char after) {
    std::string number = std::to_string(value);
    if (static_cast<int>(number.size()) < digits) {
      text.append(static_cast<std::size_t>(digits) - number.size(), '0');
    }
    text += number;
    if (after != 0) text += after;
  };
  put(year, 4, '-');
  put(month, 2, '-');
  put(day, 2, ' ');
  put(hour, 2, ':');
  put(minute, 2, ':');
  put(second, 2, 0);
  return text;
}
