/*
 * Sends messages to the report file and to the host. An error is appended and closed at once,
 * while findings share one writer that stays open until Finish(). When the file cannot be opened
 * or written, a notice goes to standard error and run.report_failed is set.
 */
#include "report/report.h"

#include "platform/encoding.h"
#include "platform/text_writer.h"
#include "report/message.h"

bool ReportError(Run& run, std::string_view message) {
  std::unique_ptr<TextWriter> report =
      OpenTextWriter(run.disk, run.report_file_path, WriteMode::kAppend);
  bool written = false;
  if (report) {
    report->Write(message);
    written = report->Finish(/*sync=*/false);
  }
  // Covers a failed open as well as a failed write or close. The message is then not shown; only
  // the notice about the report file goes out.
  if (!written) {
    run.host.WriteStandardError(
        FillMessage(kReportFileCannotOpen, {SystemTextToMessage(run.report_file_path)}));
    run.report_failed = true;
    return false;
  }
  run.host.ShowMessage(message);
  return true;
}

void ShowMessageBox(Run& run, std::string_view message) { run.host.ShowMessage(message); }

void FindingReport::Add(std::string_view finding) {
  if (failed_) return;
  // Opened at the first finding, so a run without findings leaves the report file untouched. A
  // failed open is remembered and not tried again.
  if (!report_) {
    report_ = OpenTextWriter(run_.disk, run_.report_file_path, WriteMode::kAppend);
    if (!report_) {
      failed_ = true;
      return;
    }
  }
  // Buffered, so a write error may surface only in Finish(), after the finding has been shown and
  // counted.
  report_->Write(finding);
  run_.host.ShowFinding(finding);
  ++count_;
}

bool FindingReport::Finish() {
  // Without findings there is no writer and no failure, and the result is true.
  if (report_ && !report_->Finish(/*sync=*/false)) failed_ = true;
  report_.reset();
  if (!failed_) return true;
  run_.host.WriteStandardError(
      FillMessage(kReportFileCannotOpen, {SystemTextToMessage(run_.report_file_path)}));
  run_.report_failed = true;
  return false;
}
