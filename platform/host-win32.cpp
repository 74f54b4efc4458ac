#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/host.h"
#include "platform/path.h"

namespace {

// Starts `command_line` (no separate program name, no inherited handles);
// false when it could not start.
bool Start(std::string command_line, const STARTUPINFOA& startup, PROCESS_INFORMATION& process) {
  STARTUPINFOA info = startup;
  // CreateProcessA may write into the command line, so it gets its own copy.
  return CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &info, &process);
}

class WinHost : public Host {
 public:
  void ShowMessage(std::string_view text) override {
    std::string message(text);
    MessageBoxA(nullptr, message.c_str(), nullptr, MB_ICONINFORMATION | MB_OK);
  }

  // A program without a console has nowhere to tell it but the report file.
  void ShowFindings(std::string_view) override {}

  void WriteStandardError(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }

  std::string ProgramFolder() override {
    std::string path(MAX_PATH, '\0');
    for (;;) {
      DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length == 0) return {};
      // A name that fills the buffer may have been cut short.
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      path.resize(path.size() * 2);
    }
    return FolderOfPath(path, NativeRules());
  }

  bool RunAndWait(const std::string& program, const std::string& argument) override {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!Start("\"" + program + "\" \"" + argument + "\"", startup, process)) return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
  }

  void StartViewer(const std::string& path) override {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!Start("notepad.exe \"" + path + "\"", startup, process)) return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }

  // Whatever the user's system opens .html files with.
  void StartBrowser(const std::string& path) override {
    ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }

  std::string LocalTime() override {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    return FormatLocalTime(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                           local.wSecond);
  }

  std::int64_t UniversalTime() override {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    // 100 ns ticks since 1601-01-01 UTC.
    constexpr std::uint64_t kTicksPerSecond = 10000000;
    constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600;
    return static_cast<std::int64_t>(ticks.QuadPart / kTicksPerSecond - kSecondsFrom1601To1970);
  }

  std::chrono::milliseconds Now() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }

  void Sleep(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
};

}  // namespace

std::unique_ptr<Host> MakeRealHost() { return std::make_unique<WinHost>(); }
