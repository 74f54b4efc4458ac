/*
 * Appends a message to the report file and shows it in a box only once the append has succeeded;
 * otherwise standard error gets the fixed text.
 */
#include "run/report.h"

#include "platform/encoding.h"
#include "platform/text_writer.h"
#include "run/message.h"

bool ReportError(Run& run, std::string_view message) {
  std::unique_ptr<TextWriter> report =
      OpenTextWriter(run.disk, run.ReportFilePath, WriteMode::kAppend);
  bool written = false;
  if (report) {
    report->Write(message);
    // A writer that opened can still fail here, and that counts the same as not opening.
    written = report->Finish(/*sync=*/false);
  }
  if (!written) {
    run.host.WriteStandardError(
        FillMessage(kReportFileCannotOpen, {SystemTextToMessage(run.ReportFilePath)}));
    run.report_failed = true;
    return false;
  }
  run.host.ShowMessage(message);
  return true;
}

void ShowMessageBox(Run& run, std::string_view message) { run.host.ShowMessage(message); }
