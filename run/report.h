#pragma once

#include <string_view>

#include "run/run_state.h"

// Appends a complete message to the report file and shows it in a message
// box. When the report file cannot be written, writes the fixed text to
// standard error, sets run.report_failed and returns false: the caller then
// returns at once and the run ends with exit code 1.
bool ReportError(Run& run, std::string_view message);

// A message box of the same form, for messages that precede the report file.
void ShowMessageBox(Run& run, std::string_view message);
