// A host that records what a run asked of it, for in-process tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

class FakeHost : public Host {
 public:
  std::vector<std::string> messages;  // message boxes, in order
  std::vector<std::string> findings;  // one line each, in order
  std::string standard_error;
  std::string program_folder = "/prog";
  std::vector<std::string> started;  // "program argument" for each RunAndWait
  std::vector<std::string> viewed;
  std::vector<std::string> browsed;
  std::string local_time = "2027-01-02 03:04:05";
  std::int64_t universal_time = 1798859045;  // 2027-01-02 03:04:05 UTC
  bool can_start = true;
  std::function<void()> on_start;  // called as each program starts, for checks then
  // A clock that moves only when the run sleeps; `on_sleep` is called after
  // each sleep, so a test can act while the run waits.
  std::chrono::milliseconds now{0};
  std::function<void()> on_sleep;

  void ShowMessage(std::string_view text) override;
  void ShowFindings(std::string_view lines) override;
  void WriteStandardError(std::string_view text) override;
  std::string ProgramFolder() override;
  bool RunAndWait(const std::string& program, const std::string& argument) override;
  void StartViewer(const std::string& path) override;
  void StartBrowser(const std::string& path) override;
  std::string LocalTime() override;
  std::int64_t UniversalTime() override;
  std::chrono::milliseconds Now() override;
  void Sleep(std::chrono::milliseconds time) override;
};
