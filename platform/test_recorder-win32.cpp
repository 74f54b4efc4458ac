// Stands in, in the Windows tests, for a program that fromto starts (the
// follow-up program, the viewer). In the current folder it writes NAME.args:
// the command line it was given, then its arguments, one a line; and it
// copies the file named by its first argument to NAME.seen. NAME is its own
// file name without extension. It ends with exit code 3, which fromto ignores.
#include <windows.h>

#include <string>

namespace {

std::string OwnName() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "recorder";
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Character by character: a name such as 表.exe holds the byte 0x5C.
  std::string::size_type start = 0;
  for (std::string::size_type i = 0; i < path.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i]))) {
      ++i;
    } else if (path[i] == '\\' || path[i] == '/') {
      start = i + 1;
    }
  }
  std::string name = path.substr(start);
  std::string::size_type dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool WriteWhole(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool complete =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size();
  return CloseHandle(file) && complete;
}

}  // namespace

int main(int argc, char** argv) {
  // A caller that does not wait finds no record yet.
  Sleep(500);
  std::string name = OwnName();
  if (argc > 1) CopyFileA(argv[1], (name + ".seen").c_str(), FALSE);
  std::string record = std::string(GetCommandLineA()) + "\n";
  for (int i = 1; i < argc; ++i) record += std::string(argv[i]) + "\n";
  // Whole or not at all, for a caller that polls for the record.
  std::string part = name + ".args.part";
  if (WriteWhole(part, record))
    MoveFileExA(part.c_str(), (name + ".args").c_str(), MOVEFILE_REPLACE_EXISTING);
  return 3;
}
