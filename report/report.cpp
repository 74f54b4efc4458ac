/*
 * Appends text to the report file and hands the same text to the host. A single message is written
 * and synced first, and shown only once that has succeeded. Findings share one open file: each
 * goes to it at once, while the console's copy gathers in a buffer that is passed on in blocks and
 * emptied at the end.
 */
#include "report/report.h"

#include "platform/encoding.h"
#include "platform/text_writer.h"
#include "report/message.h"

namespace {

constexpr std::size_t kFindingBlockBytes = 64 * 1024;

}  // namespace

bool ReportError(const Reporter& reporter, std::string_view message) {
  std::unique_ptr<TextWriter> report =
      OpenTextWriter(reporter.disk, reporter.report_file_path, WriteMode::kAppend);
  bool written = false;
  if (report) {
    report->Write(message);
    // Findings and messages are the run's record: kept through a power loss as the list is.
    written = report->Finish(/*sync=*/true);
  }
  if (!written) {
    reporter.host.WriteStandardError(
        FillMessage(kReportFileCannotOpen, {SystemTextToMessage(reporter.report_file_path)}));
    return false;
  }
  reporter.host.ShowMessage(message);
  return true;
}

void ShowMessageBox(Host& host, std::string_view message) { host.ShowMessage(message); }

void FindingReport::Add(std::string_view finding) {
  if (failed_) return;
  // Opened by the first finding, so a run without findings leaves the report file untouched.
  if (!report_) {
    report_ = OpenTextWriter(reporter_.disk, reporter_.report_file_path, WriteMode::kAppend);
    if (!report_) {
      failed_ = true;
      return;
    }
    report_->Write(heading_);
  }
  report_->Write(finding);
  unshown_ += finding;
  // One system call and one conversion for many findings (bench/run findings).
  if (unshown_.size() >= kFindingBlockBytes) Show();
  ++count_;
}

void FindingReport::Show() {
  if (!unshown_.empty()) reporter_.host.ShowFindings(unshown_);
  unshown_.clear();
}

bool FindingReport::Finish() {
  Show();
  // Without a finding there is no writer to close, and the result is true.
  if (report_ && !report_->Finish(/*sync=*/true)) failed_ = true;
  report_.reset();
  if (!failed_) return true;
  reporter_.host.WriteStandardError(
      FillMessage(kReportFileCannotOpen, {SystemTextToMessage(reporter_.report_file_path)}));
  return false;
}
