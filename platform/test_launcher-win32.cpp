// Starts, in the Windows tests, a command line read from a file exactly as it
// is written there (no quoting added), as another Windows program would start
// fromto, waits for it and ends with its exit code. Files named after the
// command-line file are held open meanwhile, shared for reading only, as an
// editor holds a file: they can be read but neither written nor replaced.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: test_launcher COMMAND_LINE_FILE [HELD_FILE...]\n");
    return 255;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string line{std::istreambuf_iterator<char>(in), {}};
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  std::vector<HANDLE> held;
  for (int i = 2; i < argc; ++i) {
    HANDLE file = CreateFileA(argv[i], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "cannot hold: %s\n", argv[i]);
      return 255;
    }
    held.push_back(file);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!in || !CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process)) {
    std::fprintf(stderr, "cannot start: %s\n", line.c_str());
    return 255;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 255;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (HANDLE file : held) CloseHandle(file);
  return static_cast<int>(code);
}
