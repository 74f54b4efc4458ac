/*
 * Requests append to lists, answers come from values a test sets beforehand, and Sleep moves the
 * clock that Now reads, so waits take no real time.
 */
#include "platform/host_fake.h"

#include <algorithm>

void FakeHost::ShowMessage(std::string_view text) { messages.emplace_back(text); }
void FakeHost::ShowFindings(std::string_view lines) {
  while (!lines.empty()) {
    // Without a LF, find gives npos and the minimum takes the rest: "a\nb" yields "a\n", then "b".
    const std::size_t end = std::min(lines.find('\n'), lines.size() - 1) + 1;
    findings.emplace_back(lines.substr(0, end));
    lines.remove_prefix(end);
  }
}
void FakeHost::WriteStandardError(std::string_view text) { standard_error += text; }
std::string FakeHost::ProgramFolder() { return program_folder; }
bool FakeHost::RunAndWait(const std::string& program, const std::string& argument) {
  if (!can_start) return false;
  // Runs before the entry is added, so the callback sees only earlier starts.
  if (on_start) on_start();
  started.push_back(program + " " + argument);
  return true;
}
void FakeHost::StartViewer(const std::string& path) {
  if (on_start) on_start();
  viewed.push_back(path);
}
void FakeHost::StartBrowser(const std::string& path) {
  if (on_start) on_start();
  browsed.push_back(path);
}
std::string FakeHost::LocalTime() { return local_time; }
std::int64_t FakeHost::UniversalTime() { return universal_time; }
std::chrono::milliseconds FakeHost::Now() { return now; }
void FakeHost::Sleep(std::chrono::milliseconds time) {
  now += time;
  if (on_sleep) on_sleep();
}
