#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/text_writer.h"

// Where a run's messages go once its report file is known.
struct Reporter {
  Disk& disk;
  Host& host;
  std::string report_file_path;
};

// Appends a complete message to the report file and shows it in a message
// box. When the report file cannot be written, writes the fixed text to
// standard error and returns false: the caller then returns at once and the
// run ends with exit code 1.
[[nodiscard]] bool ReportError(const Reporter& reporter, std::string_view message);

// A message box of the same form, for messages that precede the report file.
void ShowMessageBox(Host& host, std::string_view message);

// The findings of the design checks: appended to the report file through one
// open file, and told where a console shows messages, both in blocks of many;
// never in a message box. The report file gets `heading` before the first
// one, so that a reader tells the runs apart; a console does not.
class FindingReport {
 public:
  FindingReport(const Reporter& reporter, std::string heading)
      : reporter_(reporter), heading_(std::move(heading)) {}
  void Add(std::string_view finding);
  // Closes the report file. False when it could not be written: then, as
  // ReportError does, the fixed text went to standard error.
  [[nodiscard]] bool Finish();
  std::size_t count() const { return count_; }

 private:
  const Reporter& reporter_;
  std::string heading_;
  void Show();
  std::unique_ptr<TextWriter> report_;
  std::string unshown_;  // findings written, not yet told on the console
  bool failed_ = false;
  std::size_t count_ = 0;
};
