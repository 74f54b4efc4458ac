#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/host.h"

namespace {

namespace fs = std::filesystem;

// The program's name may be relative, so this has to be called before the current folder changes.
fs::path RunningProgram() { return fs::absolute(testing::internal::GetArgvs()[0]); }

class HostTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    for (int i = 0; folder_.empty() && i < 100; ++i) {
      fs::path candidate = fs::temp_directory_path() / ("fromto-host-" + std::to_string(random()));
      // create_directory returns false when the folder already exists, so a clash draws another
      // number and the folder is never shared.
      if (fs::create_directory(candidate)) folder_ = candidate.string();
    }
    ASSERT_FALSE(folder_.empty());
    host_ = MakeRealHost();
    ASSERT_TRUE(host_);
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  std::string Get(const std::string& name) const {
    std::ifstream in(folder_ + "\\" + name, std::ios::binary);
    // A missing file reads as an empty string, so the comparison fails if no record was written.
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string folder_;
  std::unique_ptr<Host> host_;
};

// The stand-in program records into its current folder, which is the run's.
class CurrentFolder {
 public:
  explicit CurrentFolder(const fs::path& folder) : saved_(fs::current_path()) {
    fs::current_path(folder);
  }
  // Runs at the end of the test body, before TearDown: Windows does not remove a folder that is a
  // process's current one.
  ~CurrentFolder() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

TEST_F(HostTest, RunAndWaitPassesTheArgumentWholeAndWaits) {
  // Blanks, the characters cmd.exe would act on, and a trail byte 0x5C.
  const std::string argument = "C:\\pin lists\\a&b|c ^%PATH%; \x95\x5c.txt";
  // The blank in the name shows that the program's path is quoted as well as the argument.
  const std::string program = folder_ + "\\follow up.exe";
  fs::copy_file(RunningProgram().parent_path() / "tests" / "wine" / "test_recorder.exe", program);
  CurrentFolder current(folder_);
  ASSERT_TRUE(host_->RunAndWait(program, argument));
  // Waited for: the stand-in has written its record, after a pause.
  EXPECT_EQ(Get("follow up.args"), "\"" + program + "\" \"" + argument + "\"\n" + argument + "\n");
}

TEST_F(HostTest, RunAndWaitFailsWhenTheProgramCannotStart) {
  EXPECT_FALSE(host_->RunAndWait(folder_ + "\\missing.exe", "x"));
  // The temporary stream closes the file at the end of this statement, so the start fails on the
  // content and not on an open file.
  std::ofstream(folder_ + "\\plain.exe") << "not a program\n";
  EXPECT_FALSE(host_->RunAndWait(folder_ + "\\plain.exe", "x"));
}

TEST_F(HostTest, ProgramFolderHoldsTheRunningProgram) {
  std::string folder = host_->ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '\\');
  // Compares the files themselves, as the same folder can be spelled in more than one way.
  EXPECT_TRUE(fs::equivalent(fs::path(folder) / RunningProgram().filename(), RunningProgram()));
}

TEST_F(HostTest, StandardErrorTextIsShiftJisUnchanged) {
  testing::internal::CaptureStderr();
  host_->WriteStandardError("\n <a>\x83t\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n <a>\x83t\n");
}

}  // namespace
