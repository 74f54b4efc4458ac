/*
 * Drives the real POSIX host with small shell scripts in place of the programs it starts, and with
 * captured standard error. Each script records its arguments in a file of the test's temporary
 * folder, which the test reads back to see exactly what arrived. The viewer tests put that folder
 * in front of PATH, so the host's search for xdg-open finds the script first.
 */
#include "platform/host.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;

class HostTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fromto-host-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place. folder_ is set only after it succeeds, because
    // TearDown runs even when SetUp fails and must then find it empty.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    host_ = MakeRealHost();
    ASSERT_TRUE(host_);
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // A script that writes its arguments, one a line, to "<folder>/<record>".
  std::string MakeRecorder(const std::string& name, const std::string& record) const {
    std::string path = folder_ + "/" + name;
    // The record is written under a .part name and then renamed, so a test that polls for the
    // final name never reads a half-written file.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                        << folder_ << "/" << record << ".part'\nmv '" << folder_ << "/" << record
                        << ".part' '" << folder_ << "/" << record << "'\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  std::string Get(const std::string& name) const {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string folder_;
  std::unique_ptr<Host> host_;
};

// Arguments that a shell would take apart or run.
const char* const kHostileArgument = "/data/pins list;touch hacked $(touch hacked2) `touch h3` *";

TEST_F(HostTest, RunAndWaitPassesTheArgumentWithoutAShellAndWaits) {
  std::string program = MakeRecorder("follow up;x", "args");
  ASSERT_TRUE(host_->RunAndWait(program, kHostileArgument));
  // Waited for: the script has finished writing.
  EXPECT_EQ(Get("args"), std::string(kHostileArgument) + "\n");
  EXPECT_FALSE(fs::exists("hacked"));
  EXPECT_FALSE(fs::exists(folder_ + "/hacked"));
}

TEST_F(HostTest, RunAndWaitFailsWhenTheProgramCannotStart) {
  EXPECT_FALSE(host_->RunAndWait(folder_ + "/missing", "x"));
  // The file exists but has no execute permission, so the spawn itself fails.
  std::ofstream(folder_ + "/plain") << "not a program\n";
  EXPECT_FALSE(host_->RunAndWait(folder_ + "/plain", "x"));
}

class ViewerTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    const char* path = getenv("PATH");
    saved_path_ = path ? path : "";
    // The old PATH stays behind the folder because the script itself needs mv from it.
    setenv("PATH", (folder_ + ":" + saved_path_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    HostTest::TearDown();
  }
  static bool NoChildLeft() {
    int status;
    // ECHILD means no child at all, running or zombie; a child still running would give 0 instead.
    return waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
  }
  std::string saved_path_;
};

TEST_F(ViewerTest, StartsXdgOpenFromPathDetached) {
  MakeRecorder("xdg-open", "viewed");
  host_->StartViewer(kHostileArgument);
  EXPECT_TRUE(NoChildLeft());
  // Not waited for: it reports back when it gets to it.
  for (int i = 0; i < 1000 && !fs::exists(folder_ + "/viewed"); ++i) {
    // At most 1000 waits of 10 ms, about ten seconds, before the read below finds no record and
    // the test fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Get("viewed"), std::string(kHostileArgument) + "\n");
  EXPECT_FALSE(fs::exists("hacked"));
}

TEST_F(ViewerTest, PathBeginningWithADashIsNoOption) {
  MakeRecorder("xdg-open", "viewed");
  host_->StartViewer("-x pins.txt");
  for (int i = 0; i < 1000 && !fs::exists(folder_ + "/viewed"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Get("viewed"), "./-x pins.txt\n");
}

TEST_F(ViewerTest, BrowserIsXdgOpenToo) {
  MakeRecorder("xdg-open", "browsed");
  host_->StartBrowser("-pins.txt.html");
  for (int i = 0; i < 1000 && !fs::exists(folder_ + "/browsed"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Get("browsed"), "./-pins.txt.html\n");
}

TEST_F(ViewerTest, MissingViewerIsIgnored) {
  // With the empty folder as the whole PATH, no xdg-open can be found; the go-between must still
  // be reaped.
  setenv("PATH", folder_.c_str(), 1);
  host_->StartViewer("/x");
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(HostTest, StandardErrorTextsAreUtf8) {
  testing::internal::CaptureStderr();
  // The literal is split before the C, which is a hexadecimal digit and would otherwise join the
  // \x83 escape.
  host_->ShowMessage(
      "\x83t\x83@\x83"
      "C\x83\x8b<\x80>\n");
  host_->WriteStandardError("\n <a>\x83t\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "fromto: ファイル<?>\n\n <a>フ\n");
}

// Findings come many at once: each line gets the program's name.
TEST_F(HostTest, FindingsAreShownALineEach) {
  testing::internal::CaptureStderr();
  // The empty last line still gets the program's name, and 0x80, which does not convert, becomes a
  // question mark.
  host_->ShowFindings("\x83t<1>\n<\x80>\n\n");
  host_->ShowFindings("last\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "fromto: フ<1>\nfromto: <?>\nfromto: \nfromto: last\n");
}

TEST(LocalTimeTest, FieldsAreFilledWithZeros) {
  EXPECT_EQ(FormatLocalTime(2027, 1, 2, 3, 4, 5), "2027-01-02 03:04:05");
  // Values are only padded, not checked: 999 becomes 0999, and a leap second's 60 passes through.
  EXPECT_EQ(FormatLocalTime(999, 12, 31, 23, 59, 60), "0999-12-31 23:59:60");
  const std::string now = MakeRealHost()->LocalTime();
  ASSERT_EQ(now.size(), 19u) << now;
  // The separators sit at 4 and 7 (dashes), 10 (space), 13 and 16 (colons).
  for (std::size_t i : {4u, 7u, 10u, 13u, 16u})
    EXPECT_EQ(now[i], i == 10 ? ' ' : i < 10 ? '-' : ':');
}

}  // namespace
