// Whole runs in one process, on an in-memory disk.
#include "run/run_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <utility>

#include "output/workbook_fake.h"
#include "platform/disk_fake.h"
#include "platform/encoding.h"
#include "platform/host_fake.h"
#include "report/message.h"

namespace {

// The profile most tests run with. Group=2 and Group=3 name the sections Columns.2 and Columns.3,
// which become the From and To halves of a row, and FirstNumber=01 gives the first row the number
// 01. Tests find and replace exact texts in it ("TitleRow=1", "ReportFile=FROMTO.LOG",
// "WorkFile=FROMTO") or append whole sections, so those keys and the closing line end must stay.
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

// Two pins on sub-net S1 and no cross-reference code, so a run gives exactly one wire. Some tests
// cut the text at the first "1" in quotes to part the two header lines from the rows, so no header
// line may hold that text.
const char kPinList[] =
    "FT\r\n"
    "\"SENBAN\"\t\"PAGE\"\t\"SUBNET\"\t\"LOC_X\"\t\"LOC_Y\"\t\"SYMHANDLE\"\t\"PINNO\"\t\"IDENT\"\t"
    "\"BRANCHNO\"\t\"BRANCHINDEX\"\t\"NX_REF_CODE\"\r\n"
    "\"1\"\t\"1\"\t\"S1\"\t\"10\"\t\"20\"\t\"U1\"\t\"1\"\t\"P\"\t\"\"\t\"\"\t\"\"\r\n"
    "\"1\"\t\"1\"\t\"S1\"\t\"20\"\t\"20\"\t\"U2\"\t\"3\"\t\"P\"\t\"\"\t\"\"\t\"\"\r\n";

// The whole conversion of kPinList, byte for byte: the header line is kept, the title row comes
// from the profile, and U1 pin 1 goes to U2 pin 3. Each line after the first ends with a tab
// before its line end, the shape by which a second run tells a converted list.
const char kFromToList[] =
    "FT\r\n"
    "\"No\"\t\"From\"\t\"Pin\"\t\"To\"\t\"Pin\"\t\r\n"
    "\"01\"\t\"U1\"\t\"1\"\t\"U2\"\t\"3\"\t\r\n";

// A disk and a host in memory with a profile, a follow-up program and a pin list in place. Tests
// change these before Run and look at them afterwards; several runs on one Fixture see the files
// the earlier ones left.
struct Fixture {
  FakeDisk disk;
  FakeHost host;

  Fixture() {
    disk.files["/prog/DEDODERA.kvs"] = kProfile;
    // An empty file is enough: RunFollowUpProgram asks whether the program exists, and the fake
    // host notes the start.
    disk.files["/prog/next"] = "";
    disk.files["/w/pins.txt"] = kPinList;
    disk.folders.insert("/w");
  }

  // Hands RunProgram the same arguments twice, as one tail and as a list. The tail is joined with
  // single spaces and no quotes, so the two agree only for arguments without spaces. The lock wait
  // is left at its default, and the workbook is written through the fake disk, where its
  // operations can be made to fail.
  int Run(const std::vector<std::string>& args) {
    std::string tail;
    for (const std::string& arg : args) tail += (tail.empty() ? "" : " ") + arg;
    return RunProgram(Services{disk, host, PosixRules(), FakeWorkbookOpener(disk)}, tail, args);
  }
};

// The plain run from end to end, without checks, picture or workbook. "-e" names the follow-up
// program, and without "-n" the result is shown in the viewer.
TEST(RunSequenceTest, ConvertsAndStartsFollowUpAndViewer) {
  Fixture f;
  EXPECT_EQ(f.Run({"-e", "next", "/w/pins.txt"}), 0);
  EXPECT_EQ(f.disk.files["/w/pins.txt"], kFromToList);
  // The work file has been renamed onto the pin list, so nothing is left under its own name.
  EXPECT_EQ(f.disk.files.count("/w/FROMTO.tmp"), 0u);
  // TouchReportFile makes the report file even when the run has nothing to say, so it exists and
  // is empty.
  EXPECT_EQ(f.disk.files["/w/FROMTO.LOG"], "");
  EXPECT_EQ(f.host.started, std::vector<std::string>{"/prog/next /w/pins.txt"});
  EXPECT_EQ(f.host.viewed, std::vector<std::string>{"/w/pins.txt"});
  EXPECT_TRUE(f.host.messages.empty());
}

// PutListInPlace removes the pin list's ".org" file before it writes the new list. With "-n"
// show_result is off, so the viewer list stays empty too.
TEST(RunSequenceTest, OrgFileIsDeleted) {
  Fixture f;
  f.disk.files["/w/pins.txt.org"] = "old";
  EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 0);
  EXPECT_EQ(f.disk.files.count("/w/pins.txt.org"), 0u);
  EXPECT_TRUE(f.host.viewed.empty());
}

// The first two names hold a separator, "." and ".." are refused as names, and "missing" passes
// those tests but is not on the disk. RunProgram ignores the follow-up's result, so a refused name
// still ends with exit code 0 and a converted list.
TEST(RunSequenceTest, FollowUpProgramOnlyBesideThisOne) {
  for (std::string name : {"../next", "/prog/next", ".", "..", "missing"}) {
    Fixture f;
    f.disk.folders.insert("/prog");
    EXPECT_EQ(f.Run({"-n", "-e", name, "/w/pins.txt"}), 0) << name;
    EXPECT_TRUE(f.host.started.empty()) << name;
  }
}

// Under Windows rules both separators count, read character by character.
TEST(RunSequenceTest, FollowUpProgramOnlyBesideThisOneOnWindows) {
  struct Case {
    std::string name;
    bool started;
  };
  // The last name is a two-byte Shift-JIS character whose second byte, 5C, is also the code of a
  // backslash. A search byte by byte would take it for a separator and refuse a program that does
  // stand beside this one.
  const Case cases[] = {
      {"next", true}, {"..\\next", false},    {"sub\\next", false}, {"sub/next", false},
      {"..", false},  {"\x83\x5cnext", true},  // the second byte of a character is no separator
  };
  for (const Case& c : cases) {
    FakeDisk disk;
    FakeHost host;
    host.program_folder = "C:\\prog";
    disk.files["C:\\prog\\DEDODERA.kvs"] = kProfile;
    // The named file is put on the disk in each case, so that a refusal comes from the name and
    // not from a file that is not there. The next two files stand where "sub\next" and "..\next"
    // would lead.
    disk.files["C:\\prog\\" + c.name] = "";
    disk.files["C:\\prog\\sub\\next"] = "";
    disk.files["C:\\next"] = "";
    disk.files["C:\\w\\pins.txt"] = kPinList;
    disk.folders.insert("C:\\w");
    const std::vector<std::string> args = {"/n", "/e", c.name, "C:\\w\\pins.txt"};
    EXPECT_EQ(RunProgram(Services{disk, host, WindowsRules()},
                         "/n /e " + c.name + " C:\\w\\pins.txt", args),
              0)
        << c.name;
    const std::vector<std::string> started = {"C:\\prog\\" + c.name + " C:\\w\\pins.txt"};
    // A refused name must leave the list of starts empty; an accepted one is started by its full
    // path with the pin list behind it.
    EXPECT_EQ(host.started, c.started ? started : std::vector<std::string>{}) << c.name;
  }
}

// With WorkFile=FROMTO the work file's path is /w/FROMTO.tmp, here also the input.
// ResolveFileNames must stop before ConvertStages sets up the WorkFileGuard and deletes the old
// work file, or the pin list would be lost. The report file is not in use yet at that point, so
// the message goes to a message box and no log appears.
TEST(RunSequenceTest, WorkOrReportFileThatIsThePinListStopsBeforeDeleting) {
  Fixture f;
  f.disk.files["/w/FROMTO.tmp"] = kPinList;
  EXPECT_EQ(f.Run({"-n", "/w/FROMTO.tmp"}), 1);
  EXPECT_EQ(f.disk.files["/w/FROMTO.tmp"], kPinList);
  EXPECT_EQ(f.host.messages,
            std::vector<std::string>{FillMessage(kSameAsInput, {"/w/FROMTO.tmp"})});
  EXPECT_EQ(f.disk.files.count("/w/FROMTO.LOG"), 0u);
}

// Runs in one folder take turns: the lock is held over every file a run
// touches, and let go before the programs it starts.
TEST(RunSequenceTest, HoldsTheFolderLockOverItsFilesOnly) {
  Fixture f;
  // The fail hook serves as an observer here: it sees each disk operation, checks the lock and
  // returns false so that nothing fails.
  f.disk.fail = [&](DiskOp op, const std::string& path) {
    // Taking the lock is itself an operation, seen before the lock is held, so it is left out.
    if (op != DiskOp::kLock) {
      EXPECT_EQ(f.disk.locked.count("/w/fromto.lock"), 1u) << path;
    }
    return false;
  };
  int starts = 0;
  f.host.on_start = [&] {
    EXPECT_TRUE(f.disk.locked.empty());
    ++starts;
  };
  EXPECT_EQ(f.Run({"-e", "next", "/w/pins.txt"}), 0);
  // One start for the follow-up program and one for the viewer; with a count of 0 the check inside
  // on_start would have proved nothing.
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(f.disk.files["/w/pins.txt"], kFromToList);
  EXPECT_TRUE(f.disk.locked.empty());
}

// Another run's lock is already on the folder. In the first case it goes away after three seconds
// of the fake clock and the run goes through; in the second it stays until the wait is used up.
TEST(RunSequenceTest, WaitsForAnotherRunInTheFolder) {
  for (bool let_go : {true, false}) {
    Fixture f;
    f.disk.locked.insert("/w/fromto.lock");
    f.host.on_sleep = [&] {
      if (let_go && f.host.now >= std::chrono::seconds(3)) f.disk.locked.clear();
    };
    if (let_go) {
      EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 0);
      EXPECT_EQ(f.disk.files["/w/pins.txt"], kFromToList);
      EXPECT_TRUE(f.host.messages.empty());
    } else {
      EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 1);
      // The whole default wait was spent, in fake time that moves as the run sleeps.
      EXPECT_EQ(f.host.now, std::chrono::seconds(60));
      EXPECT_EQ(f.host.messages, std::vector<std::string>{FillMessage(kFolderBusy, {"/w"})});
      EXPECT_EQ(f.disk.files["/w/pins.txt"], kPinList);
      // TakeFolderLock fails before Convert is called, so neither the pin list nor the report file
      // is touched.
      EXPECT_EQ(f.disk.files.count("/w/FROMTO.LOG"), 0u);
    }
  }
}

// A second start of a conversion finds a From-To list where the pin list was.
TEST(RunSequenceTest, AFromToListIsNotConvertedAgain) {
  Fixture f;
  ASSERT_EQ(f.Run({"-n", "/w/pins.txt"}), 0);
  // The first run made the report file. It is erased so that the count below shows whether a
  // refused run makes one.
  f.disk.files.erase("/w/FROMTO.LOG");
  // The same list with CR LF and with bare LF line ends: the title row must be recognised either
  // way.
  for (const char* list : {kFromToList, "FT\n\"No\"\t\"From\"\t\"Pin\"\t\"To\"\t\"Pin\"\t\n"}) {
    f.disk.files["/w/pins.txt"] = list;
    f.host.messages.clear();
    EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 1);
    EXPECT_EQ(f.disk.files["/w/pins.txt"], list);
    EXPECT_EQ(f.host.messages,
              std::vector<std::string>{FillMessage(kAlreadyConverted, {"/w/pins.txt"})});
    // ReadInput refuses the list before the reporter exists, so the refusal is shown in a message
    // box alone.
    EXPECT_EQ(f.disk.files.count("/w/FROMTO.LOG"), 0u);
    EXPECT_EQ(f.disk.files.count("/w/pins.txt.cnv"), 0u);
  }
  // Only the line after the header lines counts, and only when whole.
  for (std::string list :
       {"\"No\"\t\"From\"\t\"Pin\"\t\"To\"\t\"Pin\"\t\r\n" + std::string(kPinList),
        std::string("FT\r\n\"No\"\t\"From\"\t\"Pin\"\t\"To\"\t\"Pin\"\r\n")}) {
    f.disk.files["/w/pins.txt"] = list;
    f.host.messages.clear();
    f.Run({"-n", "/w/pins.txt"});
    // These runs may end in other ways, so their exit code is left open; what counts is that no
    // message calls the list converted.
    for (const std::string& message : f.host.messages) {
      EXPECT_EQ(message.find(FillMessage(kAlreadyConverted, {"/w/pins.txt"})), std::string::npos);
    }
  }
}

// Without a title row a From-To list is still told by its rows, each ending
// with its last cell's tab: converted again it would be lost.
TEST(RunSequenceTest, WithoutATitleRowAListIsToldByItsRows) {
  Fixture f;
  std::string profile = kProfile;
  // The 10 is the length of "TitleRow=1". With the title row off, ReadInput has no title to
  // compare and must go by the rows' closing tabs.
  profile.replace(profile.find("TitleRow=1"), 10, "TitleRow=0");
  f.disk.files["/prog/DEDODERA.kvs"] = profile;
  // The header line followed directly by the rows, since a profile without a title row skips one
  // line less.
  f.disk.files["/w/pins.txt"] =
      "FT\r\n" + std::string(kPinList).substr(std::string(kPinList).find("\"1\""));
  ASSERT_EQ(f.Run({"-n", "/w/pins.txt"}), 0);
  ASSERT_TRUE(f.host.messages.empty());
  const std::string from_to = f.disk.files["/w/pins.txt"];
  EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 1);
  EXPECT_EQ(f.host.messages,
            std::vector<std::string>{FillMessage(kAlreadyConverted, {"/w/pins.txt"})});
  EXPECT_EQ(f.disk.files["/w/pins.txt"], from_to);
}

// The new list is written in full but cannot take the pin list's place. The pin list must stay,
// the work file must go, and neither follow-up nor viewer may start on a list that was not
// converted.
TEST(RunSequenceTest, FailedReplaceKeepsPinListAndReports) {
  Fixture f;
  f.disk.fail = [](DiskOp op, const std::string& path) {
    // For a replace the hook is given the file being moved, not the one it lands on.
    return op == DiskOp::kReplace && path == "/w/FROMTO.tmp";
  };
  EXPECT_EQ(f.Run({"-e", "next", "/w/pins.txt"}), 1);
  EXPECT_EQ(f.disk.files["/w/pins.txt"], kPinList);
  EXPECT_EQ(f.disk.files.count("/w/FROMTO.tmp"), 0u);
  std::string message = FillMessage(kCannotReplace, {"/w/pins.txt"});
  // Messages end in LF, and the report file gets CR LF: the last character is cut off and both are
  // put in its place.
  EXPECT_EQ(f.disk.files["/w/FROMTO.LOG"], message.substr(0, message.size() - 1) + "\r\n");
  EXPECT_EQ(f.host.messages, std::vector<std::string>{message});
  EXPECT_TRUE(f.host.started.empty());
  EXPECT_TRUE(f.host.viewed.empty());
}

// LoadPins fails for want of rows, and ReportError then cannot write that message. The run falls
// back to the fixed text on standard error and shows no message box, not even for the loader's
// message.
TEST(RunSequenceTest, ReportFileThatCannotBeOpenedEndsTheRun) {
  Fixture f;
  f.disk.files["/w/pins.txt"] = "FT\r\ntitle\r\n";  // no rows: the loader reports
  // A folder stands under the report file's name, so opening the file for appending fails.
  f.disk.folders.insert("/w/FROMTO.LOG");
  EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 1);
  EXPECT_EQ(f.host.standard_error, FillMessage(kReportFileCannotOpen, {"/w/FROMTO.LOG"}));
  EXPECT_TRUE(f.host.messages.empty());
}

// A shown SUBNET is the pin's in the joined pin list: a code's join changes
// it, the merge of lone sub-nets, which only decides the nets, does not.
TEST(RunSequenceTest, AShownSubnetIsTheJoinedNotTheMerged) {
  Fixture f;
  f.disk.files["/prog/DEDODERA.kvs"] =
      "[Files]\nWorkFile=FROMTO\nReportFile=FROMTO.LOG\n[Header]\nLine=FT\nTitleRow=1\n"
      "[Input]\nColumn=SENBAN\nColumn=PAGE\nColumn=SUBNET\nColumn=LOC_X\nColumn=LOC_Y\n"
      "Column=SYMHANDLE\nColumn=PINNO\nColumn=IDENT\nColumn=BRANCHNO\nColumn=BRANCHINDEX\n"
      "Column=NX_REF_CODE\n"
      "[Output]\nGroup=2\nGroup=3\n"
      "[Columns.2]\nColumn=SUBNET,Net\nColumn=SYMHANDLE,From\n"
      "[Columns.3]\nColumn=SUBNET,Net\nColumn=SYMHANDLE,To\n";
  // Page, position and pin number are the same in all rows; what differs is the wire number, the
  // sub-net, the handle, the kind of pin and the code.
  auto row = [](const char* wire, const char* subnet, const char* handle, const char* ident,
                const char* code) {
    return std::string("\"") + wire + "\"\t\"1\"\t\"" + subnet + "\"\t\"10\"\t\"20\"\t\"" + handle +
           "\"\t\"1\"\t\"" + ident + "\"\t\"\"\t\"\"\t\"" + code + "\"\r\n";
  };
  // U1 and U2 are alone on S1 and S2 and share wire W1, so the merge makes them one net. C1 and C2
  // carry code X on S3 and S4, so the join turns S4 into S3 before the pins are loaded.
  f.disk.files["/w/pins.txt"] =
      "FT\r\ntitle\r\n" + row("W1", "S1", "U1", "P", "") + row("W1", "S2", "U2", "P", "") +
      row("W2", "S3", "C1", "NXFR", "X") + row("W2", "S4", "C2", "NXTO", "X") +
      row("W3", "S4", "U5", "P", "") + row("W3", "S3", "U6", "P", "");
  EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 0);
  // The first wire still shows S1 and S2, although the merge put both pins in one net. The second
  // shows S3 for U5, whose row says S4: that change comes from the join. The connectors C1 and C2
  // get no row of their own.
  EXPECT_EQ(f.disk.files["/w/pins.txt"],
            "FT\r\n\"Net\"\t\"From\"\t\"Net\"\t\"To\"\t\r\n"
            "\"S1\"\t\"U1\"\t\"S2\"\t\"U2\"\t\r\n"
            "\"S3\"\t\"U5\"\t\"S3\"\t\"U6\"\t\r\n");
}

// Fails each disk operation of a run in turn: whatever fails, the pin list is
// the original or the complete From-To list, never partial, and a run that
// did not finish says so with exit code 1.
TEST(RunSequenceTest, EveryFailurePointLeavesPinListWhole) {
  // A run without failures, used to count the disk operations and so the points to fail.
  Fixture reference;
  ASSERT_EQ(reference.Run({"-n", "/w/pins.txt"}), 0);
  int operations = reference.disk.operations;
  // Keeps the loop below from passing with next to nothing tried.
  ASSERT_GT(operations, 5);
  for (int point = 1; point <= operations; ++point) {
    Fixture f;
    int seen = 0;
    // Counts from 1, and fails that one operation alone: the ones after it work again, so the
    // clean-up after the failure can do its part.
    f.disk.fail = [&](DiskOp, const std::string&) { return ++seen == point; };
    int exit_code = f.Run({"-n", "/w/pins.txt"});
    const std::string& pins = f.disk.files["/w/pins.txt"];
    EXPECT_TRUE(pins == kPinList || pins == kFromToList) << "failure point " << point;
    // When the list was converted the exit code is left open, since the failed step may be one the
    // run can do without, such as removing an old file.
    if (pins != kFromToList) {
      EXPECT_EQ(exit_code, 1) << "failure point " << point;
    }
    EXPECT_EQ(f.disk.files.count("/w/FROMTO.tmp"), 0u) << "failure point " << point;
    EXPECT_EQ(f.disk.files.count("/w/pins.txt.cnv"), 0u) << "failure point " << point;
  }
}

// The default shape without BRANCHNO among the input columns, so that a
// complete run appends one message to the report file.
const char kReportingProfile[] =
    "[Files]\nWorkFile=FROMTO\nReportFile=FROMTO.LOG\n"
    "[Header]\nLine=FT\nTitleRow=1\n"
    "[Input]\n"
    "Column=SENBAN\nColumn=PAGE\nColumn=SUBNET\nColumn=LOC_X\nColumn=LOC_Y\n"
    "Column=SYMHANDLE\nColumn=PINNO\nColumn=IDENT\nColumn=BRANCHINDEX\nColumn=NX_REF_CODE\n"
    "Column=SYMBOL\n"
    "[Output]\nNumbered=1\nFirstNumber=0001\nGroup=2\nGroup=3\n"
    "[Columns.2]\nColumn=SYMBOL,From\nColumn=PINNO,Pin\n"
    "[Columns.3]\nColumn=SYMBOL,To\nColumn=PINNO,Pin\n";

// A pin list and a From-To list each larger than the text writer's buffer; a
// third of the nets continue on a second sub-net through a cross-reference
// code, and some single-pin sub-nets share a wire number.
std::string LargePinList() {
  // One row in the column order of kReportingProfile, which has no BRANCHNO and ends with SYMBOL.
  // The pin's running number also gives its handle, pin number and symbol, so no two pins are
  // alike; the X position repeats after 97 pins.
  auto row = [](const std::string& senban, const std::string& subnet, int pin,
                const std::string& ident, const std::string& code) {
    std::string number = std::to_string(pin);
    return "\"" + senban + "\"\t\"1\"\t\"" + subnet + "\"\t\"" + std::to_string(pin % 97) +
           "\"\t\"5\"\t\"H" + number + "\"\t\"" + number + "\"\t\"" + ident + "\"\t\"\"\t\"" +
           code + "\"\t\"terminal block with a long name " + number + "\"\r\n";
  };
  std::string list =
      "FT\r\n\"SENBAN\"\t\"PAGE\"\t\"SUBNET\"\t\"LOC_X\"\t\"LOC_Y\"\t\"SYMHANDLE\"\t\"PINNO\"\t"
      "\"IDENT\"\t\"BRANCHINDEX\"\t\"NX_REF_CODE\"\t\"SYMBOL\"\r\n";
  // Appended, not `"W" + std::to_string(n)`: GCC 12 warns wrongly of an overlapping copy there.
  auto name = [](const char* letter, int n) {
    return std::string(letter).append(std::to_string(n));
  };
  int pin = 0;
  // Gives 3521 rows: 2400 from three pins on each of 800 nets, 801 from the 267 nets that continue
  // elsewhere, and 320 from the 160 pairs of lone pins.
  for (int n = 0; n < 800; ++n) {
    std::string wire = name("W", n);
    std::string net = name("N", n);
    for (int k = 0; k < 3; ++k) list += row(wire, net, ++pin, "P", "");
    // For n = 3, net N3 gets a connector with code X3, and so does sub-net M3, which holds one
    // more pin. The join makes M3 part of N3.
    if (n % 3 == 0) {
      std::string code = name("X", n);
      std::string other = name("M", n);
      list += row(wire, net, ++pin, "NXFR", code);
      list += row(wire, other, ++pin, "NXTO", code);
      list += row(wire, other, ++pin, "P", "");
    }
    // For n = 5, sub-nets AN5 and BN5 hold one pin each and share wire LW5, which gives the merge
    // work. The leading L keeps that number apart from W5, the one used by net N5.
    if (n % 5 == 0) {
      list += row("L" + wire, "A" + net, ++pin, "P", "");
      list += row("L" + wire, "B" + net, ++pin, "P", "");
    }
  }
  return list;
}

const std::string kPins = "/w/pins.txt";
// A name at which no file may appear: the tests check that it is neither opened for writing nor
// left behind.
const std::string kJoinedCopy = "/w/pins.txt.cnv";
const std::string kWorkFile = "/w/FROMTO.tmp";
const std::string kReportFile = "/w/FROMTO.LOG";

using Trace = std::vector<std::pair<DiskOp, std::string>>;

// One run over a large list with a fresh disk and host, so that a failure in one run cannot reach
// the next. The exit code of -1 marks a run not yet started.
struct LargeRun {
  FakeDisk disk;
  FakeHost host;
  int exit_code = -1;

  explicit LargeRun(const std::string& pin_list) {
    disk.files["/prog/DEDODERA.kvs"] = kReportingProfile;
    disk.files[kPins] = pin_list;
    disk.folders.insert("/w");
  }
  void Start() {
    exit_code = RunProgram(Services{disk, host, PosixRules()}, "-n " + kPins, {"-n", kPins});
  }
  // Every disk operation, in order: the points at which a failing run may be stopped.
  Trace StartTracing() {
    Trace trace;
    disk.fail = [&trace](DiskOp op, const std::string& path) {
      trace.emplace_back(op, path);
      return false;
    };
    Start();
    // The hook refers to the local trace, so it must be taken off before this function returns.
    disk.fail = nullptr;
    return trace;
  }
};

// What one run must leave behind. It is filled by position, so the order of the fields matters to
// the braces in the test below.
struct Outcome {
  int exit_code;
  std::string pins;
  std::vector<std::string> messages;
  std::string report;  // the report file's bytes
  std::string standard_error;
};

// The operations that change the disk or finish a change. Opening for reading, reading, seeking
// and locking are left out.
bool IsWriteSide(DiskOp op) {
  return op == DiskOp::kOpenWrite || op == DiskOp::kWrite || op == DiskOp::kSync ||
         op == DiskOp::kClose || op == DiskOp::kRemove || op == DiskOp::kReplace;
}

const char* OpName(DiskOp op) {
  // Indexed by the value of the DiskOp, so the names must stand in the order of that enum and a
  // new operation needs its name here.
  static const char* const names[] = {"open-read", "read",  "seek",   "open-write", "write",
                                      "sync",      "close", "remove", "replace",    "lock"};
  return names[static_cast<int>(op)];
}

// Fails every write, sync, close, removal and rename of a large run in turn
// and checks what each failure must give: the message, the exit code, the pin
// list whole (the original, untouched, or converted), no partial file left.
TEST(RunSequenceTest, EveryWriteSideFailureOfALargeRunGivesItsMessage) {
  const std::string original = LargePinList();
  // kReportingProfile leaves out BRANCHNO, which is reported but does not stop the run. That puts
  // one message into the report file before the work file is written.
  const std::string missing = FillMessage(kMissingRequiredColumn, {"DEDODERA", "BRANCHNO"});
  const std::string cannot_write_work = FillMessage(kCannotWrite, {kWorkFile});
  const std::string cannot_replace = FillMessage(kCannotReplace, {kPins});
  const std::string cannot_report = FillMessage(kReportFileCannotOpen, {kReportFile});

  LargeRun complete(original);
  const Trace trace = complete.StartTracing();
  ASSERT_EQ(complete.exit_code, 0);
  ASSERT_EQ(complete.host.messages, std::vector<std::string>{missing});
  const std::string from_to = complete.disk.files[kPins];

  auto count = [&](DiskOp op, const std::string& path) {
    return std::count(trace.begin(), trace.end(), std::make_pair(op, path));
  };
  // The pin list is read once, and the fixture makes the writer flush several times.
  ASSERT_EQ(count(DiskOp::kOpenRead, kPins), 1);
  ASSERT_EQ(count(DiskOp::kOpenWrite, kJoinedCopy), 0);
  // Several writes mean that the loop also fails one in the middle of the list, when part of it is
  // already in the work file.
  ASSERT_GT(count(DiskOp::kWrite, kWorkFile), 2);

  auto on_disk = [](std::vector<std::string> messages) {
    std::string bytes;
    for (const std::string& message : messages) {
      // Puts a CR before the closing LF, as the report file has it. Each message must end in LF
      // and hold no other line end.
      bytes.append(message, 0, message.size() - 1).append("\r").push_back(message.back());
    }
    return bytes;
  };
  const Outcome converted{0, from_to, {missing}, on_disk({missing}), ""};

  // These two follow the complete run's trace up to the point being failed. They tell which use of
  // the report file it is: the first opening is for the missing column, a later one before the
  // work file opens is TouchReportFile's.
  bool work_opened = false;
  int report_opens = 0;
  for (std::size_t point = 0; point < trace.size(); ++point) {
    const auto& [op, path] = trace[point];
    // Both are brought up to date before the filter below and count the point itself, so a failed
    // opening is already included.
    if (op == DiskOp::kOpenWrite && path == kWorkFile) work_opened = true;
    if (op == DiskOp::kOpenWrite && path == kReportFile) ++report_opens;
    if (!IsWriteSide(op)) continue;

    Outcome expected = converted;
    // A failed write, sync or close must say that the work file cannot be written, and a failed
    // rename that the pin list cannot be replaced. Both come after the missing-column message, so
    // the report file holds two.
    if (path == kWorkFile && op != DiskOp::kRemove) {
      // Removing a left-over work file may fail: the file is made anew anyway.
      std::string message = op == DiskOp::kReplace ? cannot_replace : cannot_write_work;
      expected = {1, original, {missing, message}, on_disk({missing, message}), ""};
    } else if (path == kReportFile && !work_opened && report_opens == 1) {
      // The missing-column message itself cannot be reported: no message box, the fixed text on
      // standard error, and the run ends at once.
      expected = {1, original, {}, "", cannot_report};
    } else if (path == kReportFile && !work_opened) {
      // The report file is made to exist beside the list before it is written.
      expected = {1, original, {missing}, on_disk({missing}), cannot_report};
    }
    // Anything else (an old file's removal) does not change the result.

    LargeRun failing(original);
    // Counts from 0, to match the index in the trace.
    std::size_t seen = 0;
    bool pins_touched = false;
    failing.disk.fail = [&](DiskOp failing_op, const std::string& failing_path) {
      // A rename is seen under the work file's name, so putting the list in place does not count
      // as touching the pin list.
      pins_touched = pins_touched || (failing_path == kPins && IsWriteSide(failing_op));
      return seen++ == point;
    };
    failing.Start();
    std::string where =
        std::string(OpName(op)) + " " + path + " (operation " + std::to_string(point) + ")";
    EXPECT_EQ(failing.exit_code, expected.exit_code) << where;
    // A run that stops does not so much as open the pin list for writing.
    if (expected.exit_code == 1) {
      EXPECT_FALSE(pins_touched) << where;
    }
    EXPECT_TRUE(failing.disk.files[kPins] == expected.pins) << where;
    EXPECT_EQ(failing.host.messages, expected.messages) << where;
    EXPECT_EQ(failing.host.standard_error, expected.standard_error) << where;
    // Where the report file itself was the one to fail, its bytes are not compared.
    if (expected.standard_error.empty()) {
      EXPECT_EQ(failing.disk.files[kReportFile], expected.report) << where;
    }
    EXPECT_EQ(failing.disk.files.count(kJoinedCopy), 0u) << where;
    EXPECT_EQ(failing.disk.files.count(kWorkFile), 0u) << where;
    EXPECT_TRUE(failing.disk.locked.empty()) << where;
  }
}

// When the work file fails and the report file too, the run still stops
// with the pin list as it was.
TEST(RunSequenceTest, WorkFileAndReportFileBothFailing) {
  LargeRun run(LargePinList());
  // The report file works until the work file's first write fails. Otherwise the run would already
  // stop at the missing-column message and never reach the case under test.
  bool work_failed = false;
  run.disk.fail = [&](DiskOp op, const std::string& path) {
    if (op == DiskOp::kWrite && path == kWorkFile) work_failed = true;
    return (op == DiskOp::kWrite && path == kWorkFile) || (work_failed && path == kReportFile);
  };
  run.Start();
  EXPECT_EQ(run.exit_code, 1);
  // The message about the work file cannot be stored, so the fixed text about the report file
  // takes its place.
  EXPECT_EQ(run.host.standard_error, FillMessage(kReportFileCannotOpen, {kReportFile}));
  EXPECT_EQ(run.disk.files.count(kWorkFile), 0u);
  EXPECT_EQ(run.disk.files[kPins], LargePinList());
}

// Memory that runs out as each stage opens, removes or first reads a file
// (the file layer throws as an allocation there would): the out-of-memory
// message, exit code 1, the pin list as it was, no ".cnv" or work file left.
TEST(RunSequenceTest, MemoryRunningOutAtEachFileStepOfALargeRun) {
  const std::string original = LargePinList();
  LargeRun complete(original);
  const Trace trace = complete.StartTracing();
  ASSERT_EQ(complete.exit_code, 0);

  // True when the operation before this one opened a file for reading. It is used before it is set
  // anew on the following line; the other way round, the first read of a file would not be
  // noticed.
  bool first_read = false;
  for (std::size_t point = 0; point < trace.size(); ++point) {
    const auto& [op, path] = trace[point];
    bool opening = op == DiskOp::kOpenRead || op == DiskOp::kOpenWrite || op == DiskOp::kRemove;
    bool starts_reading = op == DiskOp::kRead && first_read;
    first_read = op == DiskOp::kOpenRead;
    if (!opening && !starts_reading) continue;

    LargeRun failing(original);
    std::size_t seen = 0;
    failing.disk.fail = [&](DiskOp, const std::string&) {
      // Thrown from inside the disk call, so it passes up through the stages to the handler in
      // RunProgram. On the way WorkFileGuard removes the work file, if the run had got that far.
      if (seen++ == point) throw std::bad_alloc();
      return false;
    };
    failing.Start();
    std::string where =
        std::string(OpName(op)) + " " + path + " (operation " + std::to_string(point) + ")";
    EXPECT_EQ(failing.exit_code, 1) << where;
    // Expected at each point tried, which holds as long as this run opens or removes no file after
    // the list has been replaced.
    EXPECT_TRUE(failing.disk.files[kPins] == original) << where;
    ASSERT_FALSE(failing.host.messages.empty()) << where;
    // The last message, since the one about the missing column may have been shown before memory
    // ran out.
    EXPECT_EQ(failing.host.messages.back(), kOutOfMemory) << where;
    EXPECT_EQ(failing.disk.files.count(kJoinedCopy), 0u) << where;
    EXPECT_EQ(failing.disk.files.count(kWorkFile), 0u) << where;
  }
}

// ---------------------------------------------------------------- design checks

// A row of kPinList's columns.
std::string CheckRow(const std::string& senban, const std::string& page, const std::string& subnet,
                     const std::string& handle, const std::string& pinno,
                     const std::string& ident = "P", const std::string& code = "") {
  std::string row;
  // The position is fixed at 10 and 20, and the two empty values are BRANCHNO and BRANCHINDEX, so
  // the eleven values fit the columns of kProfile.
  for (const std::string& value : {senban, page, subnet, std::string("10"), std::string("20"),
                                   handle, pinno, ident, std::string(), std::string(), code}) {
    row += (row.empty() ? "\"" : "\t\"") + value + "\"";
  }
  return row + "\r\n";
}

// The sections are appended as they are, so the text given must start with a section heading and
// end with a line end if more is to follow.
std::string CheckedProfile(const std::string& checks) { return kProfile + checks; }

// Turns on, in this order, the checks for codes without a partner, unwired pins, nets with several
// wire numbers, and pins joined by a wire number alone.
const std::string kAllChecks =
    "[Checks]\nCrossReferences=1\nUnwiredPins=1\nWireNumbers=1\nWireNumberJoins=1\n";

// The report file's line before a run's findings, with the fake host's time.
std::string RunHeading(const std::string& path) {
  return "確認 2027-01-02 03:04:05 <" + path + ">";
}

// The report file's lines, in UTF-8.
std::vector<std::string> ReportLines(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < report.size()) {
    std::size_t end = report.find("\r\n", begin);
    // The report file is in Shift-JIS and the expected texts are in UTF-8. Cutting before
    // converting works because neither CR nor LF can be part of a two-byte character.
    lines.push_back(ShiftJisToUtf8(report.substr(begin, end - begin)));
    begin = end + 2;
  }
  return lines;
}

TEST(DesignChecksRunTest, FindingsInTheReportFileAndOnStandardError) {
  // The header line and the title row, cut off just before the first data row.
  const std::string header = std::string(kPinList).substr(0, std::string(kPinList).find("\"1\""));
  struct Case {
    const char* name;
    std::string rows;
    std::vector<std::string> expected;
  };
  // In the second case C1 stands on one connector only, K1 is alone on S2, and S1 carries W1 and
  // W2, which gives three findings in the order of the checks. A code needs its partner on another
  // sub-net: C2 twice on S1 is still told, once, with the sheet of its first row. In the last case
  // U6 on sheet 1 is named before U7 on sheet 2, although its row comes later.
  const Case cases[] = {
      {"clean list", CheckRow("1", "1", "S1", "U1", "1") + CheckRow("1", "1", "S1", "U2", "3"), {}},
      {"a cut connector, in order: codes, unwired pins, wire numbers",
       CheckRow("W1", "2", "S1", "X9", "1", "NXFR", "C1") + CheckRow("W1", "2", "S1", "U1", "1") +
           CheckRow("W2", "2", "S1", "U2", "3") + CheckRow("W3", "4", "S2", "K1", "13"),
       {"確認：相互参照<C1>の相手がありません（シート<2>）。",
        "確認：ピン<K1>-<13>（シート<4>）に配線がありません。",
        "確認：ネット<S1>に複数の線番<W1>,<W2>があります。"}},
      {"a code on two connectors of one sub-net",
       CheckRow("1", "1", "S1", "X1", "1", "NXFR", "C2") +
           CheckRow("1", "3", "S1", "X2", "1", "NXTO", "C2") + CheckRow("1", "1", "S1", "U1", "1") +
           CheckRow("1", "1", "S1", "U2", "3"),
       {"確認：相互参照<C2>の相手がありません（シート<1>）。"}},
      {"codes differing only in letter case are partners",
       CheckRow("1", "1", "S1", "X1", "1", "NXFR", "C3") +
           CheckRow("1", "2", "S2", "X2", "1", "NXTO", "c3") + CheckRow("1", "1", "S1", "U1", "1") +
           CheckRow("1", "2", "S2", "U2", "3"),
       {}},
      {"sub-nets differing only in letter case are one",
       CheckRow("1", "1", "S1", "X1", "1", "NXFR", "C4") +
           CheckRow("1", "2", "s1", "X2", "1", "NXTO", "C4") + CheckRow("1", "1", "S1", "U1", "1") +
           CheckRow("1", "2", "S1", "U2", "3"),
       {"確認：相互参照<C4>の相手がありません（シート<1>）。"}},
      {"a code holding a comma is one whole code, paired on two sub-nets",
       CheckRow("1", "1", "S1", "X1", "1", "NXFR", "C5,1") +
           CheckRow("1", "2", "S2", "X2", "1", "NXTO", "c5,1") +
           CheckRow("1", "1", "S1", "U1", "1") + CheckRow("1", "2", "S2", "U2", "3"),
       {}},
      {"cut codes holding commas, in the order of their first rows",
       CheckRow("1", "2", "S1", "X1", "1", "NXFR", "C7,2") +
           CheckRow("1", "1", "S2", "X2", "1", "NXTO", "C6,1") +
           CheckRow("1", "1", "S1", "U1", "1") + CheckRow("1", "1", "S1", "U2", "3") +
           CheckRow("1", "1", "S2", "U3", "1") + CheckRow("1", "1", "S2", "U4", "3"),
       {"確認：相互参照<C7,2>の相手がありません（シート<2>）。",
        "確認：相互参照<C6,1>の相手がありません（シート<1>）。"}},
      {"single pins joined by a wire number alone, after the nets of several",
       CheckRow("_", "2", "S7", "U7", "2") + CheckRow("W1", "1", "S1", "U1", "1") +
           CheckRow("W2", "1", "S1", "U2", "3") + CheckRow("_", "1", "S6", "U6", "1"),
       {"確認：ネット<S1>に複数の線番<W1>,<W2>があります。",
        "確認：線番<_>だけでピンをつなぎました：<U6>-<1>（シート<1>）、<U7>-<2>（シート<2>）。"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kAllChecks);
    f.disk.files["/w/pins.txt"] = header + c.rows;
    EXPECT_EQ(f.Run({"/w/pins.txt"}), 0) << c.name;
    std::vector<std::string> report = c.expected;
    // The heading is written with the first finding, so a list without findings leaves the report
    // file empty.
    if (!report.empty()) report.insert(report.begin(), RunHeading("/w/pins.txt"));
    EXPECT_EQ(ReportLines(f.disk.files["/w/FROMTO.LOG"]), report) << c.name;
    // The heading is the report file's alone.
    std::vector<std::string> told;
    for (const std::string& finding : f.host.findings) told.push_back(ShiftJisToUtf8(finding));
    for (std::string& line : told) line.pop_back();  // the LF
    EXPECT_EQ(told, c.expected) << c.name;
    EXPECT_TRUE(f.host.messages.empty()) << c.name;  // no message box for findings

    // The same list without the checks gives the same From-To list.
    Fixture plain;
    plain.disk.files["/w/pins.txt"] = header + c.rows;
    EXPECT_EQ(plain.Run({"/w/pins.txt"}), 0) << c.name;
    // Checks look at the table and must not change what is written.
    EXPECT_EQ(plain.disk.files["/w/pins.txt"], f.disk.files["/w/pins.txt"]) << c.name;
    EXPECT_EQ(plain.disk.files["/w/FROMTO.LOG"], "") << c.name;
    EXPECT_TRUE(plain.host.findings.empty()) << c.name;
  }
}

TEST(DesignChecksRunTest, EachRunsFindingsUnderAHeadingOfItsOwn) {
  Fixture f;
  f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kAllChecks);
  // A pin alone on sub-net S9 and sheet 2, which gives one finding for an unwired pin in each run.
  f.disk.files["/w/pins.txt"] += CheckRow("1", "2", "S9", "U9", "1");
  const std::string pin_list = f.disk.files["/w/pins.txt"];
  EXPECT_EQ(f.Run({"/w/pins.txt"}), 0);
  // The first run put the From-To list in this place, and the second would refuse it as already
  // converted.
  f.disk.files["/w/pins.txt"] = pin_list;
  f.host.local_time = "2027-12-31 23:59:59";
  EXPECT_EQ(f.Run({"-n", "/w/pins.txt"}), 0);
  const std::string finding = "確認：ピン<U9>-<1>（シート<2>）に配線がありません。";
  // The report file is appended to, so the first run's heading and finding stay above the
  // second's.
  EXPECT_EQ(ReportLines(f.disk.files["/w/FROMTO.LOG"]),
            (std::vector<std::string>{RunHeading("/w/pins.txt"), finding,
                                      "確認 2027-12-31 23:59:59 </w/pins.txt>", finding}));
}

TEST(DesignChecksRunTest, ViewerAlsoShowsTheReportWhenThereAreFindings) {
  struct Case {
    const char* name;
    std::string checks;
    std::vector<std::string> args;
    std::vector<std::string> viewed;
  };
  // The report is opened when there are findings and the result is to be shown: "-n" holds back
  // both, and without checks there are no findings to open it for.
  const Case cases[] = {
      {"findings", kAllChecks, {"/w/pins.txt"}, {"/w/pins.txt", "/w/FROMTO.LOG"}},
      {"findings, no viewer", kAllChecks, {"-n", "/w/pins.txt"}, {}},
      {"checks off", "", {"/w/pins.txt"}, {"/w/pins.txt"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(c.checks);
    // A third pin on a sheet of its own, alone in its net.
    f.disk.files["/w/pins.txt"] += CheckRow("1", "2", "S9", "U9", "1");
    EXPECT_EQ(f.Run(c.args), 0) << c.name;
    EXPECT_EQ(f.host.viewed, c.viewed) << c.name;
  }
}

// The rename fails, so the run stops before ReportFindings. Findings about a list that was never
// put in place would mislead; the report file holds the one message about the failure.
TEST(DesignChecksRunTest, NoFindingsFromARunThatStops) {
  Fixture f;
  f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kAllChecks);
  f.disk.files["/w/pins.txt"] += CheckRow("1", "2", "S9", "U9", "1");
  const std::string pin_list = f.disk.files["/w/pins.txt"];
  f.disk.fail = [](DiskOp op, const std::string& path) {
    return op == DiskOp::kReplace && path == "/w/FROMTO.tmp";
  };
  EXPECT_EQ(f.Run({"/w/pins.txt"}), 1);
  EXPECT_EQ(f.disk.files["/w/pins.txt"], pin_list);
  EXPECT_TRUE(f.host.findings.empty());
  EXPECT_EQ(ReportLines(f.disk.files["/w/FROMTO.LOG"]),
            std::vector<std::string>{"ファイル</w/pins.txt>を置き換えられません。"});
}

TEST(DesignChecksRunTest, ReportFileThatCannotTakeTheFindings) {
  Fixture f;
  f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kAllChecks);
  f.disk.files["/w/pins.txt"] += CheckRow("1", "2", "S9", "U9", "1");
  // Opening the report file still works, so TouchReportFile, which writes nothing, succeeds. The
  // first write is that of the findings, after the list is in place.
  f.disk.fail = [](DiskOp op, const std::string& path) {
    return op == DiskOp::kWrite && path == "/w/FROMTO.LOG";
  };
  EXPECT_EQ(f.Run({"/w/pins.txt"}), 1);
  // The From-To list is in place; the failure is told as for any report.
  EXPECT_EQ(f.disk.files["/w/pins.txt"].substr(0, 3), "FT\r");
  EXPECT_EQ(f.host.standard_error, FillMessage(kReportFileCannotOpen, {"/w/FROMTO.LOG"}));
  EXPECT_TRUE(f.host.viewed.empty());
}

// ---------------------------------------------------------------- the picture

const std::string kPicture = "[Picture]\nWrite=1\n";

TEST(PictureRunTest, WrittenBesideTheListInsideTheLock) {
  Fixture f;
  f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kAllChecks + kPicture);
  f.disk.files["/w/pins.txt"] += CheckRow("1", "2", "S9", "U9", "1");
  bool locked_at_rename = false;
  // The picture is written to a temporary beside it and then renamed. The rename is the last
  // moment it can be caught, so the lock is looked up there.
  f.disk.fail = [&f, &locked_at_rename](DiskOp op, const std::string& path) {
    if (op == DiskOp::kReplace && path == "/w/pins.txt.html.tmp") {
      locked_at_rename = f.disk.locked.count("/w/fromto.lock") > 0;
    }
    return false;
  };
  EXPECT_EQ(f.Run({"/w/pins.txt"}), 0);
  EXPECT_TRUE(locked_at_rename);
  EXPECT_EQ(f.disk.files["/w/pins.txt"].substr(0, 3), "FT\r");
  const std::string& page = f.disk.files["/w/pins.txt.html"];
  EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
  EXPECT_NE(page.find("2027-01-02 03:04:05"), std::string::npos);
  // The finding of the lone pin is in the page as in the report file.
  EXPECT_NE(page.find("確認：ピン&lt;U9&gt;-&lt;1&gt;（シート&lt;2&gt;）に配線がありません。"),
            std::string::npos);
  EXPECT_EQ(f.disk.files.count("/w/pins.txt.html.tmp"), 0u);
  // Shown where the result is shown, only when asked.
  EXPECT_TRUE(f.host.browsed.empty());
}

TEST(PictureRunTest, OpenedInTheBrowserAfterTheViewerWhenAsked) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> args;
    std::vector<std::string> browsed;
  };
  // A picture is opened when it was written, Open is set and the result is shown. The last case
  // has Open without Write, so there is no picture and nothing to open.
  const Case cases[] = {
      {"open", kPicture + "Open=1\n", {"/w/pins.txt"}, {"/w/pins.txt.html"}},
      {"open, no viewer", kPicture + "Open=1\n", {"-n", "/w/pins.txt"}, {}},
      {"not asked to open", kPicture, {"/w/pins.txt"}, {}},
      {"no picture to open", "[Picture]\nOpen=1\n", {"/w/pins.txt"}, {}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(c.keys);
    std::vector<std::string> order;
    // Notes how many files the viewer and the browser had been given at each start. "0/0" is the
    // viewer's start and "1/0" the browser's, after one file had gone to the viewer.
    f.host.on_start = [&f, &order] {
      order.push_back(std::to_string(f.host.viewed.size()) + "/" +
                      std::to_string(f.host.browsed.size()));
    };
    EXPECT_EQ(f.Run(c.args), 0) << c.name;
    EXPECT_EQ(f.host.browsed, c.browsed) << c.name;
    EXPECT_EQ(f.disk.files.count("/w/pins.txt.html"),
              c.keys.find("Write=1") != std::string::npos ? 1u : 0u)
        << c.name;
    if (!c.browsed.empty()) {
      // The viewer first, then the browser.
      EXPECT_EQ(order, (std::vector<std::string>{"0/0", "1/0"})) << c.name;
    }
  }
}

// A report file named as the picture would be keeps its messages.
TEST(PictureRunTest, NeverWrittenOverTheReportFile) {
  Fixture f;
  std::string profile = kProfile;
  const std::string report_key = "ReportFile=FROMTO.LOG";
  // The report file now has the very path of the picture. PutPictureInPlace finds this through
  // NamesARunFile and refuses before it opens anything.
  profile.replace(profile.find(report_key), report_key.size(), "ReportFile=pins.txt.html");
  f.disk.files["/prog/DEDODERA.kvs"] = profile + kPicture;
  f.disk.files["/w/pins.txt.html"] = "earlier\r\n";
  EXPECT_EQ(f.Run({"/w/pins.txt"}), 1);
  EXPECT_EQ(f.disk.files["/w/pins.txt"], kFromToList);
  const std::string message = FillMessage(kCannotWrite, {"/w/pins.txt.html"});
  // The refusal is itself reported, into the file that was kept: the earlier line stays and the
  // message follows it.
  EXPECT_EQ(f.disk.files["/w/pins.txt.html"],
            "earlier\r\n" + message.substr(0, message.size() - 1) + "\r\n");
}

// The list's rename fails, so the picture's stage is not reached and the last picture still
// belongs to the unconverted list.
TEST(PictureRunTest, ARunThatStopsLeavesTheLastPicture) {
  Fixture f;
  f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kPicture);
  f.disk.files["/w/pins.txt.html"] = "last";
  f.disk.fail = [](DiskOp op, const std::string& path) {
    return op == DiskOp::kReplace && path == "/w/FROMTO.tmp";
  };
  EXPECT_EQ(f.Run({"/w/pins.txt"}), 1);
  EXPECT_EQ(f.disk.files["/w/pins.txt.html"], "last");
  EXPECT_EQ(f.disk.files.count("/w/pins.txt.html.tmp"), 0u);
}

TEST(PictureRunTest, APictureThatCannotBeWritten) {
  for (const DiskOp failing :
       {DiskOp::kOpenWrite, DiskOp::kWrite, DiskOp::kSync, DiskOp::kReplace}) {
    Fixture f;
    f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kPicture);
    f.disk.files["/w/pins.txt.html"] = "last";
    f.disk.fail = [failing](DiskOp op, const std::string& path) {
      return op == failing && path == "/w/pins.txt.html.tmp";
    };
    EXPECT_EQ(f.Run({"/w/pins.txt"}), 1);
    // The From-To list stays in place; the last picture is left as it was.
    EXPECT_EQ(f.disk.files["/w/pins.txt"], kFromToList);
    // The last picture is kept here, unlike a workbook, which is removed when the new one fails.
    EXPECT_EQ(f.disk.files["/w/pins.txt.html"], "last");
    EXPECT_EQ(f.disk.files.count("/w/pins.txt.html.tmp"), 0u);
    const std::string message = FillMessage(kCannotWrite, {"/w/pins.txt.html"});
    EXPECT_EQ(f.host.messages, std::vector<std::string>{message});
    EXPECT_EQ(f.disk.files["/w/FROMTO.LOG"], message.substr(0, message.size() - 1) + "\r\n");
    // The run ends with a stop, so nothing is shown although the list itself was converted.
    EXPECT_TRUE(f.host.viewed.empty());
  }
}

// ---------------------------------------------------------------- the workbook

const std::string kWorkbook = "[Workbook]\nWrite=1\n";

// The fake workbook's text of the fixture's list, without findings.
const std::string kWorkbookOfList =
    "[From-To]\n"
    "0,0: FT\n"
    "1,0: No *\n1,1: From *\n1,2: Pin *\n1,3: To *\n1,4: Pin *\n"
    "2,0: 01\n2,1: U1\n2,2: 1\n2,3: U2\n2,4: 3\n"
    "[確認]\n";

TEST(WorkbookRunTest, WrittenBesideTheListInsideTheLockWithItsRights) {
  Fixture f;
  f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kAllChecks + kWorkbook);
  f.disk.files["/w/pins.txt"] += CheckRow("1", "2", "S9", "U9", "1");
  // Rights set on the pin list must reach the workbook: ReadInput notes them and RunFiles hands
  // them to the files written beside the list.
  FileRights rights;
  rights.mode = 0640;
  f.disk.rights["/w/pins.txt"] = rights;
  bool locked_at_rename = false;
  f.disk.fail = [&f, &locked_at_rename](DiskOp op, const std::string& path) {
    if (op == DiskOp::kReplace && path == "/w/pins.txt.xlsx.tmp") {
      locked_at_rename = f.disk.locked.count("/w/fromto.lock") > 0;
    }
    return false;
  };
  EXPECT_EQ(f.Run({"/w/pins.txt"}), 0);
  EXPECT_TRUE(locked_at_rename);
  EXPECT_EQ(f.disk.files["/w/pins.txt"].substr(0, 3), "FT\r");
  // The lone pin's finding is on the findings sheet as in the report file.
  EXPECT_EQ(f.disk.files["/w/pins.txt.xlsx"],
            kWorkbookOfList + "0,0: " + RunHeading("/w/pins.txt") +
                "\n1,0: 確認：ピン<U9>-<1>（シート<2>）に配線がありません。\n");
  EXPECT_EQ(f.disk.RightsOf("/w/pins.txt.xlsx")->mode, 0640u);
  EXPECT_EQ(f.disk.files.count("/w/pins.txt.xlsx.tmp"), 0u);
  EXPECT_TRUE(f.host.messages.empty());
}

TEST(WorkbookRunTest, OnlyWhenAsked) {
  // Without the section and with Write=0 the result is the same: no workbook.
  for (const std::string& keys : {std::string(), std::string("[Workbook]\nWrite=0\n")}) {
    Fixture f;
    f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(keys);
    EXPECT_EQ(f.Run({"/w/pins.txt"}), 0);
    EXPECT_EQ(f.disk.files.count("/w/pins.txt.xlsx"), 0u) << keys;
  }
}

// The list's rename fails before the workbook's stage, so the last workbook stays; it is removed
// only when the list was converted and the new workbook fails.
TEST(WorkbookRunTest, ARunThatStopsWritesNone) {
  Fixture f;
  f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kWorkbook);
  f.disk.files["/w/pins.txt.xlsx"] = "last";
  f.disk.fail = [](DiskOp op, const std::string& path) {
    return op == DiskOp::kReplace && path == "/w/FROMTO.tmp";
  };
  EXPECT_EQ(f.Run({"/w/pins.txt"}), 1);
  EXPECT_EQ(f.disk.files["/w/pins.txt"], kPinList);
  EXPECT_EQ(f.disk.files["/w/pins.txt.xlsx"], "last");
  EXPECT_EQ(f.disk.files.count("/w/pins.txt.xlsx.tmp"), 0u);
}

// A workbook that cannot be written or put in place leaves none: the last
// one would not match the list, which is in place.
TEST(WorkbookRunTest, AWorkbookThatCannotBeWrittenLeavesNone) {
  for (const DiskOp failing :
       {DiskOp::kOpenWrite, DiskOp::kWrite, DiskOp::kSync, DiskOp::kClose, DiskOp::kReplace}) {
    SCOPED_TRACE(static_cast<int>(failing));
    Fixture f;
    f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kWorkbook);
    f.disk.files["/w/pins.txt.xlsx"] = "last";
    f.disk.fail = [failing](DiskOp op, const std::string& path) {
      return op == failing && path == "/w/pins.txt.xlsx.tmp";
    };
    EXPECT_EQ(f.Run({"/w/pins.txt"}), 1);
    EXPECT_EQ(f.disk.files["/w/pins.txt"], kFromToList);
    // PutWorkbookInPlace removes the last workbook after any outcome other than a full write.
    EXPECT_EQ(f.disk.files.count("/w/pins.txt.xlsx"), 0u);
    EXPECT_EQ(f.disk.files.count("/w/pins.txt.xlsx.tmp"), 0u);
    const std::string message = FillMessage(kCannotWrite, {"/w/pins.txt.xlsx"});
    EXPECT_EQ(f.host.messages, std::vector<std::string>{message});
    EXPECT_EQ(f.disk.files["/w/FROMTO.LOG"], message.substr(0, message.size() - 1) + "\r\n");
    EXPECT_TRUE(f.host.viewed.empty());
  }
}

// The picture and the workbook are each written, though the other fails.
TEST(WorkbookRunTest, WrittenThoughThePictureFails) {
  Fixture f;
  f.disk.files["/prog/DEDODERA.kvs"] = CheckedProfile(kWorkbook + "[Picture]\nWrite=1\n");
  f.disk.fail = [](DiskOp op, const std::string& path) {
    return op == DiskOp::kReplace && path == "/w/pins.txt.html.tmp";
  };
  EXPECT_EQ(f.Run({"/w/pins.txt"}), 1);
  // The picture's failure is kept until the workbook is done. No checks are asked for, so the
  // findings sheet stays empty.
  EXPECT_EQ(f.disk.files["/w/pins.txt.xlsx"], kWorkbookOfList);
  // One message, for the picture alone, shown after the workbook was written; had both failed,
  // their texts would have been joined in one.
  EXPECT_EQ(f.host.messages,
            std::vector<std::string>{FillMessage(kCannotWrite, {"/w/pins.txt.html"})});
}

// A report file named as the workbook, or as its temporary, keeps its
// messages; a work file so named is refused alike.
TEST(WorkbookRunTest, NeverWrittenOverTheReportOrWorkFile) {
  struct Case {
    std::string key, value, file;
  };
  // The first two give the report file the path of the workbook and of its temporary. In the third
  // the work file becomes pins.txt.xlsx.tmp, as ".tmp" is added to the name, and so meets the
  // temporary again. It has no earlier file to keep, because a run removes an old work file
  // anyway.
  const Case cases[] = {
      {"ReportFile=FROMTO.LOG", "ReportFile=pins.txt.xlsx", "/w/pins.txt.xlsx"},
      {"ReportFile=FROMTO.LOG", "ReportFile=pins.txt.xlsx.tmp", "/w/pins.txt.xlsx.tmp"},
      {"WorkFile=FROMTO", "WorkFile=pins.txt.xlsx", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Fixture f;
    std::string profile = kProfile;
    profile.replace(profile.find(c.key), c.key.size(), c.value);
    f.disk.files["/prog/DEDODERA.kvs"] = profile + kWorkbook;
    if (!c.file.empty()) f.disk.files[c.file] = "earlier\r\n";
    EXPECT_EQ(f.Run({"/w/pins.txt"}), 1);
    EXPECT_EQ(f.disk.files["/w/pins.txt"], kFromToList);
    EXPECT_EQ(f.host.messages,
              std::vector<std::string>{FillMessage(kCannotWrite, {"/w/pins.txt.xlsx"})});
    if (!c.file.empty()) {
      // The first nine bytes are the earlier line; the message about the workbook may follow it in
      // the same file.
      EXPECT_EQ(f.disk.files[c.file].substr(0, 9), "earlier\r\n");
    }
  }
}

}  // namespace
