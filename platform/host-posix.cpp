#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/encoding.h"
#include "platform/host.h"
#include "platform/path.h"

extern char** environ;

namespace {

void WriteToStandardError(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = write(STDERR_FILENO, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return;  // nowhere left to tell
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

bool WaitFor(pid_t pid) {
  int status;
  pid_t result;
  do {
    result = waitpid(pid, &status, 0);
  } while (result < 0 && errno == EINTR);
  return result == pid;
}

class PosixHost : public Host {
 public:
  void ShowMessage(std::string_view text) override {
    WriteToStandardError("fromto: " + ShiftJisToUtf8(text));
  }

  // Converted and written at once, each line after the program's name.
  void ShowFindings(std::string_view lines) override {
    const std::string text = ShiftJisToUtf8(lines);
    constexpr std::string_view kName = "fromto: ";
    std::string shown;
    shown.reserve(text.size() + text.size() / 16);
    for (std::string_view rest = text; !rest.empty();) {
      const std::size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
      shown += kName;
      shown += rest.substr(0, end);
      rest.remove_prefix(end);
    }
    WriteToStandardError(shown);
  }

  void WriteStandardError(std::string_view text) override {
    WriteToStandardError(ShiftJisToUtf8(text));
  }

  std::string ProgramFolder() override {
    std::string path(256, '\0');
    for (;;) {
      ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
      if (length < 0) return {};  // unknown: nothing is found beside the program
      if (static_cast<std::size_t>(length) < path.size()) {
        path.resize(static_cast<std::size_t>(length));
        break;
      }
      path.resize(path.size() * 2);
    }
    return FolderOfPath(path, PosixRules());
  }

  bool RunAndWait(const std::string& program, const std::string& argument) override {
    std::string program_arg = program, argument_arg = argument;
    char* argv[] = {program_arg.data(), argument_arg.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    WaitFor(pid);
    return true;
  }

  void StartViewer(const std::string& path) override {
    // Everything the go-between needs is made before the fork.
    std::string program = "xdg-open";
    // xdg-open would take a relative path that begins with '-' for an option.
    std::string path_arg = path.starts_with('-') ? "./" + path : path;
    char* argv[] = {program.data(), path_arg.data(), nullptr};
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return;
    // Its own session, so the viewer outlives the terminal that started the run.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // The go-between starts the viewer and ends at once; waiting for it alone
    // leaves the viewer to init, which reaps it, so no zombie stays behind.
    pid_t go_between = fork();
    if (go_between == 0) {
      pid_t viewer;
      int error = posix_spawnp(&viewer, argv[0], nullptr, &attributes, argv, environ);
      _exit(error == 0 ? 0 : 1);
    }
    if (go_between > 0) WaitFor(go_between);
    posix_spawnattr_destroy(&attributes);
  }

  // The page is a file like any other to the desktop's opener.
  void StartBrowser(const std::string& path) override { StartViewer(path); }

  std::string LocalTime() override {
    const time_t now = time(nullptr);
    struct tm local {};
    if (localtime_r(&now, &local) == nullptr) return {};
    return FormatLocalTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
  }

  std::int64_t UniversalTime() override { return static_cast<std::int64_t>(time(nullptr)); }

  std::chrono::milliseconds Now() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }

  void Sleep(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
};

}  // namespace

std::unique_ptr<Host> MakeRealHost() { return std::make_unique<PosixHost>(); }
