// Whole runs in one process, on an in-memory disk.
#include "run/run_sequence.h"

#include <gtest/gtest.h>

#include "platform/disk_fake.h"
#include "platform/host_fake.h"
#include "run/message.h"

namespace {

const char kProfile[] =
    "[Files]\n"
    "WorkFile=FROMTO\n"
    "ReportFile=FROMTO.LOG\n"
    "[Header]\n"
    "Line=FT\n"
    "TitleRow=1\n"
    "[Input]\n"
    "Column=SENBAN\nColumn=PAGE\nColumn=SUBNET\nColumn=LOC_X\nColumn=LOC_Y\n"
    "Column=SYMHANDLE\nColumn=PINNO\nColumn=IDENT\nColumn=BRANCHNO\nColumn=BRANCHINDEX\n"
    "Column=NX_REF_CODE\n"
    "[Output]\n"
    "Numbered=1\n"
    "FirstNumber=01\n"
    "Group=2\n"
    "Group=3\n"
    "[Columns.2]\n"
    "Column=SYMHANDLE,From\n"
    "Column=PINNO,Pin\n"
    "[Columns.3]\n"
    "Column=SYMHANDLE,To\n"
    "Column=PINNO,Pin\n";

const char kPinList[] =
    "FT\r\n"
    "\"SENBAN\"\t\"PAGE\"\t\"SUBNET\"\t\"LOC_X\"\t\"LOC_Y\"\t\"SYMHANDLE\"\t\"PINNO\"\t\"IDENT\"\t"
    "\"BRANCHNO\"\t\"BRANCHINDEX\"\t\"NX_REF_CODE\"\r\n"
    "\"1\"\t\"1\"\t\"S1\"\t\"10\"\t\"20\"\t\"U1\"\t\"1\"\t\"P\"\t\"\"\t\"\"\t\"\"\r\n"
    "\"1\"\t\"1\"\t\"S1\"\t\"20\"\t\"20\"\t\"U2\"\t\"3\"\t\"P\"\t\"\"\t\"\"\t\"\"\r\n";

const char kFromToList[] =
    "FT\r\n"
    "\"No\"\t\"From\"\t\"Pin\"\t\"To\"\t\"Pin\"\t\r\n"
    "\"01\"\t\"U1\"\t\"1\"\t\"U2\"\t\"3\"\t\r\n";

struct Fixture {
  FakeDisk disk;
  FakeHost host;

  Fixture() {
    disk.files["/prog/DEDODERA.kvs"] = kProfile;
    disk.files["/prog/next"] = "";
    disk.files["/w/pins.txt"] = kPinList;
    disk.folders.insert("/w");
  }

  int Run(const std::vector<std::string>& args) {
    std::string tail;
    for (const std::string& arg : args) tail += (tail.empty() ? "" : " ") + arg;
    ::Run run(disk, host, PosixRules());
    return RunProgram(run, tail, args);
  }
};

TEST(RunSequenceTest, ConvertsAndStartsFollowUpAndViewer) {
  Fixture f;
  EXPECT_EQ(f.Run({"-e", "next", "/w/pins.txt"}), 0);
  EXPECT_EQ(f.disk.files["/w/pins.txt"], kFromToList);
  EXPECT_EQ(f.disk.files.count("/w/FROMTO.tmp"), 0u);
  EXPECT_EQ(f.disk.files["/w/FROMTO.LOG"], "");
  EXPECT_EQ(f.host.started, std::vector<std::string>{"/prog/next /w/pins.txt"});
  EXPECT_EQ(f.host.viewed, std::vector<std::string>{"/w/pins.txt"});
  EXPECT_TRUE(f.host.messages.empty());
}

TEST(RunSequenceTest, OrgFileIsDeleted) {
  Fixture f;
  f.disk.files["/w/pins.txt.org"] = "old";
  EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 0);
  EXPECT_EQ(f.disk.files.count("/w/pins.txt.org"), 0u);
  EXPECT_TRUE(f.host.viewed.empty());
}

TEST(RunSequenceTest, FollowUpProgramOnlyBesideThisOne) {
  for (std::string name : {"../next", "/prog/next", ".", "..", "missing"}) {
    Fixture f;
    f.disk.folders.insert("/prog");
    EXPECT_EQ(f.Run({"-n", "-e", name, "/w/pins.txt"}), 0) << name;
    EXPECT_TRUE(f.host.started.empty()) << name;
  }
}

TEST(RunSequenceTest, WorkOrReportFileThatIsThePinListStopsBeforeDeleting) {
  Fixture f;
  f.disk.files["/w/FROMTO.tmp"] = kPinList;
  EXPECT_EQ(f.Run({"-n", "/w/FROMTO.tmp"}), 1);
  EXPECT_EQ(f.disk.files["/w/FROMTO.tmp"], kPinList);
  EXPECT_EQ(f.host.messages,
            std::vector<std::string>{FillMessage(kSameAsInput, {"/w/FROMTO.tmp"})});
  EXPECT_EQ(f.disk.files.count("/w/FROMTO.LOG"), 0u);
}

TEST(RunSequenceTest, FailedReplaceKeepsPinListAndReports) {
  Fixture f;
  f.disk.fail = [](DiskOp op, const std::string& path) {
    return op == DiskOp::kReplace && path == "/w/FROMTO.tmp";
  };
  EXPECT_EQ(f.Run({"-e", "next", "/w/pins.txt"}), 1);
  EXPECT_EQ(f.disk.files["/w/pins.txt"], kPinList);
  EXPECT_EQ(f.disk.files.count("/w/FROMTO.tmp"), 0u);
  std::string message = FillMessage(kCannotReplace, {"/w/pins.txt"});
  EXPECT_EQ(f.disk.files["/w/FROMTO.LOG"], message.substr(0, message.size() - 1) + "\r\n");
  EXPECT_EQ(f.host.messages, std::vector<std::string>{message});
  EXPECT_TRUE(f.host.started.empty());
  EXPECT_TRUE(f.host.viewed.empty());
}

TEST(RunSequenceTest, ReportFileThatCannotBeOpenedEndsTheRun) {
  Fixture f;
  f.disk.files["/w/pins.txt"] = "FT\r\ntitle\r\n";  // no rows: the loader reports
  f.disk.folders.insert("/w/FROMTO.LOG");
  EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 1);
  EXPECT_EQ(f.host.standard_error, FillMessage(kReportFileCannotOpen, {"/w/FROMTO.LOG"}));
  EXPECT_TRUE(f.host.messages.empty());
}

// Fails each disk operation of a run in turn: whatever fails, the pin list is
// the original or the complete From-To list, never partial, and a run that
// did not finish says so with exit code 1.
TEST(RunSequenceTest, EveryFailurePointLeavesPinListWhole) {
  Fixture reference;
  ASSERT_EQ(reference.Run({"-n", "/w/pins.txt"}), 0);
  int operations = reference.disk.operations;
  ASSERT_GT(operations, 5);
  for (int point = 1; point <= operations; ++point) {
    Fixture f;
    int seen = 0;
    f.disk.fail = [&](DiskOp, const std::string&) { return ++seen == point; };
    int exit_code = f.Run({"-n", "/w/pins.txt"});
    const std::string& pins = f.disk.files["/w/pins.txt"];
    EXPECT_TRUE(pins == kPinList || pins == kFromToList) << "failure point " << point;
    if (pins != kFromToList) {
      EXPECT_EQ(exit_code, 1) << "failure point " << point;
    }
    EXPECT_EQ(f.disk.files.count("/w/FROMTO.tmp"), 0u) << "failure point " << point;
    EXPECT_EQ(f.disk.files.count("/w/pins.txt.cnv"), 0u) << "failure point " << point;
  }
}

}  // namespace
