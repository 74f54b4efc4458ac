/*
 * Runs whole compares through RunCompare on a fake disk and a fake host, and checks what a user
 * would notice: exit code, console text, messages, viewer and files. The fixture lays out a
 * profile and two lists that differ, a test alters the request, the files or the disk's failures,
 * and Run then carries out one compare and hands back its results. The disk lasts through a test,
 * so a second Run sees what the first one left, while the host is new for each Run. The expected
 * report is written out once and serves for both the console and the file.
 */
#include "compare/run_compare.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compare/compare_messages.h"
#include "compare/compare_test_support.h"
#include "platform/disk_fake.h"
#include "platform/encoding.h"
#include "platform/host_fake.h"
#include "platform/text_mode_test_support.h"
#include "report/message.h"

namespace {

const std::string kOld = "/w/old.txt";
const std::string kNew = "/w/new.txt";
// Has to match the name RunCompare forms, the new list's path with .diff.txt after it.
const std::string kReportFile = "/w/new.txt.diff.txt";

const std::vector<std::string> kOldWires = {"W1 CB1 1 MC1 2", "W1 MC1 2 RY1 A1", "W2 TB1 3 LP1 4"};
// The second wire removed, the third changed, one added.
const std::vector<std::string> kNewWires = {"W1 MC1 2 CB1 1", "W3 LP1 4 LP2 1", "W9 TB1 3 LP1 4"};

// Copies of what the host and the console received, so that they outlast the host, which ends with
// Run.
struct Compared {
  int exit_code;
  std::string console;  // what a console was given
  std::vector<std::string> messages;
  std::vector<std::string> viewed;
};

// GoogleTest builds a new fixture for each test, so changes to the disk or the request do not
// reach other tests.
class RunCompareTest : public ::testing::Test {
 protected:
  RunCompareTest() {
    disk.folders.insert("/w");
    disk.files["/prog/DEDODERA.kvs"] = std::string(kDefaultKvs);
    disk.files[kOld] = DefaultList(kOldWires);
    disk.files[kNew] = DefaultList(kNewWires);
    line.list_paths = {kOld, kNew};
  }

  // Without a console the report goes into a file, as on Windows.
  Compared Run(bool with_console) {
    // A new host for each run: messages and viewed files of an earlier run would otherwise count
    // towards this one.
    FakeHost host;
    Compared compared;
    // Left empty, it tests as false in RunCompare, which then writes the report file.
    ConsoleOutput console;
    if (with_console) {
      // The text is kept even when the console reports a failure. The references stay valid, since
      // the console is called during RunCompare, while compared is still in scope.
      console = [&](std::string_view text) {
        compared.console += text;
        return console_works;
      };
    }
    compared.exit_code = RunCompare(Services{disk, host, PosixRules()}, line, console);
    compared.messages = host.messages;
    compared.viewed = host.viewed;
    return compared;
  }

  FakeDisk disk;
  CompareRequest line;
  bool console_works = true;
};

// The report's rows: each cell quoted and followed by a tab.
std::string Cells(const std::vector<std::string>& cells) { return Utf8ToShiftJis(Row(cells)); }

// Put together in UTF-8 and then converted, because the report is Shift-JIS.
std::string Summary(int removed, int added, int changed, int moved) {
  return Utf8ToShiftJis("比較：削除<" + std::to_string(removed) + ">、追加<" +
                        std::to_string(added) + ">、変更<" + std::to_string(changed) + ">、付替<" +
                        std::to_string(moved) + ">\n");
}

// Must stand before kReport, which is built from it: constants of one file are initialised in the
// order they are defined.
const std::string kTitleLine = Cells({"No", "Wire", "From", "From pin", "To", "To pin"}) + "\n";

// The removed wire shows its row from the old list, the added and the changed one theirs from the
// new list. Below the changed wire comes a line with the old and the new value, W2 and W9.
const std::string kReport = kTitleLine + "- " + Cells({"0002", "W1", "MC1", "2", "RY1", "A1"}) +
                            "\n" + "+ " + Cells({"0002", "W3", "LP1", "4", "LP2", "1"}) + "\n" +
                            "~ " + Cells({"0003", "W9", "TB1", "3", "LP1", "4"}) + "\n" +
                            Utf8ToShiftJis("  Wire: W2 → W9\n") + Summary(1, 1, 1, 0);

TEST_F(RunCompareTest, OnAConsole) {
  // Compared after the run to show that a compare with a console leaves every file as it was.
  const std::map<std::string, std::string> before = disk.files;
  Compared compared = Run(/*with_console=*/true);
  EXPECT_EQ(compared.exit_code, kCompareDiffers);
  EXPECT_EQ(compared.console, kReport);
  EXPECT_TRUE(compared.messages.empty());
  EXPECT_TRUE(compared.viewed.empty());
  EXPECT_EQ(disk.files, before);

  // The old wires again, numbered from 7. Row numbers do not count, so the lists are the same and
  // the report has just its title line and summary.
  disk.files[kNew] = DefaultList(kOldWires, 7);
  compared = Run(/*with_console=*/true);
  EXPECT_EQ(compared.exit_code, kCompareSame);
  EXPECT_EQ(compared.console, kTitleLine + Summary(0, 0, 0, 0));
}

TEST_F(RunCompareTest, InAFileBesideTheNewList) {
  // The report must replace an earlier one whole, so nothing of this text may remain.
  disk.files[kReportFile] = "an earlier report";
  Compared compared = Run(/*with_console=*/false);
  EXPECT_EQ(compared.exit_code, kCompareDiffers);
  EXPECT_EQ(compared.console, "");
  EXPECT_TRUE(compared.messages.empty());
  EXPECT_EQ(disk.files[kReportFile], OnDisk(kReport));
  EXPECT_EQ(compared.viewed, std::vector<std::string>{kReportFile});
  // The report is first written under this temporary name and then put in place.
  EXPECT_FALSE(disk.Exists(kReportFile + ".tmp"));

  // /n: no viewer; the same lists give a report of the summary alone.
  line.show_result = false;
  disk.files[kNew] = disk.files[kOld];
  compared = Run(/*with_console=*/false);
  EXPECT_EQ(compared.exit_code, kCompareSame);
  EXPECT_TRUE(compared.viewed.empty());
  EXPECT_EQ(disk.files[kReportFile], OnDisk(kTitleLine + Summary(0, 0, 0, 0)));
}

// Any trouble: its message, exit code 2, nothing written, nothing shown.
TEST_F(RunCompareTest, TroubleWritesNothing) {
  // One group holds just PINNO and the other just SYMBOL, so no column appears on both sides to
  // compare ends by.
  const std::string no_ends_kvs =
      "[Files]\nWorkFile=W\nReportFile=R\n[Input]\nColumn=PINNO\nColumn=SYMBOL\n"
      "[Output]\nGroup=2\nGroup=3\n[Columns.2]\nColumn=PINNO\n[Columns.3]\nColumn=SYMBOL\n";
  // The defaults describe a compare that works; each case names what differs from it and the
  // message it expects.
  struct Case {
    const char* what;
    std::vector<std::string> list_paths = {kOld, kNew};
    std::string stray_path = "";
    std::string profile_name = "DEDODERA";
    std::map<std::string, std::string> files = {};  // replacing the disk's
    DiskOp failing = DiskOp::kLock;
    std::string failing_path = "";
    std::string message;
  };
  const std::string pin_list =
      "FROM-TO LIST\r\n\"SENBAN\"\t\"PAGE\"\t\"SUBNET\"\t\"LOC_X\"\t\"LOC_Y\"\t\"SYMHANDLE\"\t"
      "\"PINNO\"\t\"IDENT\"\t\"BRANCHNO\"\t\"BRANCHINDEX\"\t\"NX_REF_CODE\"\t\"SYMBOL\"\r\n";
  // The default profile has 34 lines.
  const std::string ignore_kvs = std::string(kDefaultKvs) + "[Compare]\nIgnore=SENBAN\n";
  // The ignore profile adds a section line, 35, and Ignore=SENBAN, 36, to the default's 34 lines.
  // The line a case appends is therefore 37, the number in its message, and SENBAN itself must be
  // accepted.
  const Case cases[] = {
      {.what = "one path", .list_paths = {kOld}, .message = std::string(kCompareNeedsTwoLists)},
      {.what = "no path", .list_paths = {}, .message = std::string(kCompareNeedsTwoLists)},
      {.what = "a third path",
       .stray_path = "/w/other.txt",
       .message = std::string(kCompareNeedsTwoLists)},
      {.what = "old list missing",
       .list_paths = {"/w/none.txt", kNew},
       .message = FillMessage(kInputPathNotFound, {"/w/none.txt"})},
      {.what = "new list a pin list",
       .files = {{kNew, pin_list}},
       .message = FillMessage(kListIsPinList, {kNew, "2"})},
      {.what = "old list of another profile",
       .files = {{kOld, "FROM-TO LIST\r\n\"Wire\"\t\"From\"\t\"To\"\t\r\n"}},
       .message = FillMessage(kListTitleRowDiffers, {kOld, "2"})},
      {.what = "profile missing",
       .profile_name = "NONE",
       .message = FillMessage(kProfileNotFound, {"/prog/NONE.kvs"})},
      {.what = "profile unreadable",
       .failing = DiskOp::kOpenRead,
       .failing_path = "/prog/DEDODERA.kvs",
       .message = FillMessage(kProfileUnreadable, {"/prog/DEDODERA.kvs"})},
      {.what = "no column on both sides",
       .profile_name = "NOENDS",
       .files = {{"/prog/NOENDS.kvs", no_ends_kvs}},
       .message = FillMessage(kCompareNoEnds, {"NOENDS"})},
      // A title is not a column's name.
      {.what = "an ignored name that is no column",
       .profile_name = "IGNORE",
       .files = {{"/prog/IGNORE.kvs", ignore_kvs + "Ignore=Wire\n"}},
       .message = FillMessage(kProfileBadLine, {"/prog/IGNORE.kvs", "37", "Ignore=Wire"})},
      {.what = "an ignored column of the ends",
       .profile_name = "IGNORE",
       .files = {{"/prog/IGNORE.kvs", ignore_kvs + "ignore=symbol\n"}},
       .message = FillMessage(kProfileBadLine, {"/prog/IGNORE.kvs", "37", "ignore=symbol"})},
      {.what = "the report would be the old list",
       .list_paths = {kReportFile, kNew},
       .files = {{kReportFile, DefaultList(kOldWires)}},
       .message = FillMessage(kSameAsInput, {kReportFile})},
  };
  for (const Case& c : cases) {
    for (bool with_console : {true, false}) {
      for (const auto& [path, text] : c.files) disk.files[path] = text;
      line.list_paths = c.list_paths;
      line.stray_path = c.stray_path;
      line.profile_name = c.profile_name;
      // An operation fails when both it and its path match the case, so the rest of the disk goes
      // on working.
      disk.fail = [&c](DiskOp op, const std::string& path) {
        return op == c.failing && path == c.failing_path;
      };
      // Taken after the case's own files are in place, so that any difference later comes from the
      // compare.
      const std::map<std::string, std::string> before = disk.files;
      const Compared compared = Run(with_console);
      // The clash of names matters just where a report file is written. With a console the old
      // list, here under the report's name, is compared like any other.
      if (with_console && c.message == FillMessage(kSameAsInput, {kReportFile})) {
        // On a console no report file is written: the lists are compared.
        EXPECT_EQ(compared.exit_code, kCompareDiffers) << c.what;
      } else {
        EXPECT_EQ(compared.exit_code, kCompareTrouble) << c.what;
        EXPECT_EQ(compared.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(compared.console, "") << c.what;
      }
      EXPECT_EQ(disk.files, before) << c.what;
      EXPECT_TRUE(compared.viewed.empty()) << c.what;
      disk.fail = nullptr;
      // Erase first, then write the two lists back: a case's files may include one of them. A case
      // that replaced the default profile would need it restored here as well, or the later cases
      // would not find it.
      for (const auto& [path, text] : c.files) disk.files.erase(path);
      disk.files[kOld] = DefaultList(kOldWires);
      disk.files[kNew] = DefaultList(kNewWires);
    }
  }
}

// A report file that cannot be written whole leaves the earlier one as it was.
TEST_F(RunCompareTest, ReportFileWrittenWholeOrNotAtAll) {
  const std::string temporary = kReportFile + ".tmp";
  struct Case {
    DiskOp op;
    std::string message;
  };
  // The steps of writing a file whole, in their order. A failure before the last one gives
  // kCannotWrite; kCannotReplace is for a finished temporary that could not take the report's
  // place.
  const Case cases[] = {
      {DiskOp::kOpenWrite, FillMessage(kCannotWrite, {kReportFile})},
      {DiskOp::kWrite, FillMessage(kCannotWrite, {kReportFile})},
      {DiskOp::kSync, FillMessage(kCannotWrite, {kReportFile})},
      {DiskOp::kClose, FillMessage(kCannotWrite, {kReportFile})},
      {DiskOp::kReplace, FillMessage(kCannotReplace, {kReportFile})},
  };
  for (const Case& c : cases) {
    disk.files[kReportFile] = "an earlier report";
    // Failures are tied to the temporary's path, so reading the profile and the lists is not
    // disturbed.
    disk.fail = [&c, &temporary](DiskOp op, const std::string& path) {
      return op == c.op && path == temporary;
    };
    const Compared compared = Run(/*with_console=*/false);
    EXPECT_EQ(compared.exit_code, kCompareTrouble) << static_cast<int>(c.op);
    EXPECT_EQ(compared.messages, std::vector<std::string>{c.message}) << static_cast<int>(c.op);
    EXPECT_EQ(disk.files[kReportFile], "an earlier report") << static_cast<int>(c.op);
    EXPECT_FALSE(disk.Exists(temporary)) << static_cast<int>(c.op);
    EXPECT_TRUE(compared.viewed.empty()) << static_cast<int>(c.op);
  }
}

// The rows a report shows are read again from the lists, after the compare.
TEST_F(RunCompareTest, ListThatCannotBeReadAgain) {
  for (const std::string& list : {kOld, kNew}) {
    // The fixture's wires need rows from both lists, a removed one from the old and an added one
    // from the new, so a failing seek in either list must stop the report.
    disk.fail = [&](DiskOp op, const std::string& path) {
      return path == list && op == DiskOp::kSeek;
    };
    for (bool with_console : {true, false}) {
      const Compared compared = Run(with_console);
      EXPECT_EQ(compared.exit_code, kCompareTrouble) << list;
      EXPECT_EQ(compared.messages, std::vector<std::string>{FillMessage(kListUnreadable, {list})})
          << list;
      EXPECT_EQ(compared.console, "") << list;
      // Rows are read again before any output begins, so neither the console nor the file gets
      // part of a report.
      EXPECT_FALSE(disk.Exists(kReportFile)) << list;
    }
  }
}

TEST_F(RunCompareTest, ConsoleThatCannotBeWritten) {
  // The console refuses what it is given, and a compare that otherwise went well must still end as
  // trouble.
  console_works = false;
  const Compared compared = Run(/*with_console=*/true);
  EXPECT_EQ(compared.exit_code, kCompareTrouble);
  EXPECT_EQ(compared.messages, std::vector<std::string>{std::string(kCannotWriteStandardOutput)});
}

// A long report comes in batches of whole lines.
TEST_F(RunCompareTest, LongReportInWholeLines) {
  std::vector<std::string> old_wires, new_wires;
  for (int i = 0; i < 5000; ++i) {
    const std::string number = std::to_string(i);
    old_wires.push_back(
        std::string("W").append(number).append(" 端子台 ").append(number).append(" B 1"));
  }
  disk.files[kOld] = DefaultList(old_wires);
  // With an empty new list each of the 5000 old wires is removed and gets a line of its own.
  disk.files[kNew] = DefaultList({});
  FakeHost host;
  std::vector<std::string> batches;
  // Run joins all the text into one string, which would hide where the batches end, so this test
  // keeps them apart. Each is copied, as the view need not hold after the call.
  const ConsoleOutput console = [&batches](std::string_view text) {
    batches.emplace_back(text);
    return true;
  };
  EXPECT_EQ(RunCompare(Services{disk, host, PosixRules()}, line, console), kCompareDiffers);
  // One batch would prove nothing about where a report is split. Stopping here also keeps back()
  // below from being called on an empty vector.
  ASSERT_GT(batches.size(), 1u);
  std::size_t lines = 0;
  for (const std::string& batch : batches) {
    EXPECT_EQ(batch.back(), '\n');
    lines += static_cast<std::size_t>(std::count(batch.begin(), batch.end(), '\n'));
  }
  // The title line, 5000 removed wires and the summary.
  EXPECT_EQ(lines, 5002u);
  // Searching back from just before the final newline finds the end of the line before, and the
  // last line starts one further on. If the last batch were a single line, rfind would give npos,
  // and npos + 1 wraps to 0, the start of the batch.
  EXPECT_EQ(batches.back().substr(batches.back().rfind('\n', batches.back().size() - 2) + 1),
            Summary(5000, 0, 0, 0));
}

}  // namespace
