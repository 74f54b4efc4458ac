/*
 * Checks which paths are tried for a profile name, and what loading gives for good, absent,
 * unreadable and malformed files. The path table calls ProfileCandidates directly; the other tests
 * fill a FakeDisk and load through it, so no real file is touched. Refusals are compared by their
 * whole message, mostly built with the same FillMessage the loader uses, while the last test
 * spells out the bytes.
 */
#include "settings/profile_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/disk_fake.h"
#include "report/message.h"

namespace {

using Paths = std::vector<std::string>;

// Three lines with CRLF ends; the bad line case in ContentErrorsNameTheFileRead counts on that
// number.
constexpr char kValid[] = "[Files]\r\nWorkFile=FROMTO\r\nReportFile=FROMTO.LOG\r\n";
constexpr char kBin[] = "/opt/fromto/bin";
constexpr char kBeside[] = "/opt/fromto/bin/DEDODERA.kvs";
// The ".." stays unresolved, as the loader only joins strings; a tidied path would not match.
constexpr char kShared[] = "/opt/fromto/bin/../share/fromto/DEDODERA.kvs";

TEST(ProfileCandidatesTest, FilesTriedInOrder) {
  struct Case {
    std::string name;
    std::string folder;
    // A reference, so the rules it binds to must outlive the table; the two locals below do.
    const SystemRules& rules;
    Paths expected;
  };
  const SystemRules& posix = PosixRules();
  const SystemRules& windows = WindowsRules();
  // A folder of "/" still gets a separator, hence "//MINE.kvs". Windows rows expect a single path,
  // since the shared folder is added only where a backslash does not separate.
  for (const Case& c : {
           Case{"DEDODERA", kBin, posix, {kBeside, kShared}},
           Case{"MINE", "/", posix, {"//MINE.kvs", "//../share/fromto/MINE.kvs"}},
           Case{"profiles/MINE", kBin, posix, {"profiles/MINE.kvs"}},
           Case{"/etc/MINE", kBin, posix, {"/etc/MINE.kvs"}},
           Case{"./MINE", kBin, posix, {"./MINE.kvs"}},
           // A name with the file's ending names that file.
           Case{"MINE.kvs", "/", posix, {"//MINE.kvs", "//../share/fromto/MINE.kvs"}},
           Case{"profiles/MINE.KVS", kBin, posix, {"profiles/MINE.KVS"}},
           Case{"MINE.kvs.kvs", "/", posix, {"//MINE.kvs.kvs", "//../share/fromto/MINE.kvs.kvs"}},
           Case{"MINE.kv", "/", posix, {"//MINE.kv.kvs", "//../share/fromto/MINE.kv.kvs"}},
           Case{"MINE.Kvs", "C:\\fromto", windows, {"C:\\fromto\\MINE.Kvs"}},
           // A backslash is an ordinary byte of a POSIX name.
           Case{"a\\b",
                kBin,
                posix,
                {"/opt/fromto/bin/a\\b.kvs", kBin + std::string("/../share/fromto/a\\b.kvs")}},
           Case{"DEDODERA", "C:\\fromto", windows, {"C:\\fromto\\DEDODERA.kvs"}},
           Case{"sub\\MINE", "C:\\fromto", windows, {"sub\\MINE.kvs"}},
           Case{"sub/MINE", "C:\\fromto", windows, {"sub/MINE.kvs"}},
           Case{"D:\\p\\MINE", "C:\\fromto", windows, {"D:\\p\\MINE.kvs"}},
           // 表 ends in the byte 0x5C, which is not a separator there.
           Case{"\x95\x5c", "C:\\fromto", windows, {"C:\\fromto\\\x95\x5c.kvs"}},
       }) {
    EXPECT_EQ(ProfileCandidates(c.name, c.folder, c.rules), c.expected) << c.name;
  }
}

// GoogleTest builds a new fixture for each test, so files, folders and failures set on disk_ do
// not leak into the next one.
class LoadProfileTest : public testing::Test {
 protected:
  ProfileLoad Load(const std::string& name = "DEDODERA", const SystemRules& rules = PosixRules()) {
    return LoadSettingsProfile(disk_, name, kBin, rules);
  }
  void ExpectRefused(const ProfileLoad& load, const std::string& message) {
    EXPECT_FALSE(load.profile.has_value());
    EXPECT_EQ(load.message, message);
  }
  FakeDisk disk_;
};

// Both files are valid and differ in WorkFile, so the value read tells which of them was used.
TEST_F(LoadProfileTest, ReadsTheFileBesideTheProgram) {
  disk_.files[kBeside] = kValid;
  disk_.files[kShared] = "[Files]\nWorkFile=SHARED\nReportFile=R\n";
  ProfileLoad load = Load();
  // ASSERT rather than EXPECT: the lines after it dereference the optional.
  ASSERT_TRUE(load.profile.has_value()) << load.message;
  EXPECT_EQ(WorkFileBaseName(*load.profile), "FROMTO");
  EXPECT_EQ(ReportFileName(*load.profile), "FROMTO.LOG");
  EXPECT_EQ(load.message, "");
}

TEST_F(LoadProfileTest, FallsBackToTheSharedFolderOnPosix) {
  disk_.files[kShared] = "[Files]\nWorkFile=SHARED\nReportFile=R\n";
  ProfileLoad load = Load();
  ASSERT_TRUE(load.profile.has_value()) << load.message;
  EXPECT_EQ(WorkFileBaseName(*load.profile), "SHARED");
}

TEST_F(LoadProfileTest, ReadsAFileLargerThanOneReadChunk) {
  std::string text = kValid;
  text += "[Header]\n";
  // Each line is 1006 bytes, and 300 KiB takes at least five reads of 64 KiB. The line added after
  // the loop shows that the end of the file arrived.
  std::string line = "Line=" + std::string(1000, 'x') + "\n";
  while (text.size() < 300 * 1024) text += line;
  text += "Line=last\n";
  disk_.files[kBeside] = text;
  ProfileLoad load = Load();
  // Cut short, since a message that quotes the file's text could be very long.
  ASSERT_TRUE(load.profile.has_value()) << load.message.substr(0, 200);
  EXPECT_EQ(load.profile->header.lines.back(), "last");
}

TEST_F(LoadProfileTest, NamesWithASeparatorAreReadAsGiven) {
  disk_.files["profiles/MINE.kvs"] = kValid;
  // This is where joining the name to the program folder would lead; reading it would not yield a
  // profile.
  disk_.files["/opt/fromto/bin/profiles/MINE.kvs"] = "garbage";
  EXPECT_TRUE(Load("profiles/MINE").profile.has_value());
}

TEST_F(LoadProfileTest, AbsentFileNamesTheFirstPathTried) {
  // Only the shared folder is tried second, so a Windows lookup never sees it.
  disk_.files["C:\\fromto\\..\\share\\fromto\\DEDODERA.kvs"] = kValid;
  ExpectRefused(LoadSettingsProfile(disk_, "DEDODERA", "C:\\fromto", WindowsRules()),
                FillMessage(kProfileNotFound, {"C:\\fromto\\DEDODERA.kvs"}));
  // Two paths were tried here, but the message names only the first.
  ExpectRefused(Load(), FillMessage(kProfileNotFound, {kBeside}));
  ExpectRefused(Load("./NONE"), FillMessage(kProfileNotFound, {"./NONE.kvs"}));
  // Same message as without the ending: ".kvs" is not added twice.
  ExpectRefused(Load("./NONE.kvs"), FillMessage(kProfileNotFound, {"./NONE.kvs"}));
}

// The six UTF-8 bytes of the name must come out as four Shift-JIS bytes in the message.
TEST_F(LoadProfileTest, PathsInMessagesAreShiftJis) {
  // 設定 in UTF-8, as a POSIX file system names it.
  ExpectRefused(Load("/p/\xe8\xa8\xad\xe5\xae\x9a"),
                FillMessage(kProfileNotFound, {"/p/\x90\xdd\x92\xe8.kvs"}));
}

TEST_F(LoadProfileTest, UnreadableFile) {
  // A folder in the file's place, a failed open, a failed read.
  disk_.folders.insert(kBeside);
  // A valid shared file is present throughout, so a refusal proves that the search stopped at the
  // first path that exists.
  disk_.files[kShared] = kValid;
  ExpectRefused(Load(), FillMessage(kProfileUnreadable, {kBeside}));

  // The folder must go first, so that the path now stands for a file and the failure comes from
  // the operation under test.
  disk_.folders.clear();
  disk_.files[kBeside] = kValid;
  for (DiskOp op : {DiskOp::kOpenRead, DiskOp::kRead}) {
    // op is captured by value because the function stays in disk_ after the loop variable is gone.
    // The path test limits the failure to the file beside the program.
    disk_.fail = [op](DiskOp seen, const std::string& path) {
      return seen == op && path == kBeside;
    };
    ExpectRefused(Load(), FillMessage(kProfileUnreadable, {kBeside}));
  }
}

TEST_F(LoadProfileTest, ContentErrorsNameTheFileRead) {
  struct Case {
    std::string text;
    std::string message;
  };
  for (const Case& c : {
           Case{"\xEF\xBB\xBF" + std::string(kValid),
                FillMessage(kProfileByteOrderMark, {kShared})},
           Case{std::string(kValid) + "[Header]\r\n\r\nTitle Row=1\r\n",
                FillMessage(kProfileBadLine, {kShared, "6", "Title Row=1"})},
           Case{"[Files]\nWorkFile=a/b\n",
                FillMessage(kProfileBadLine, {kShared, "2", "WorkFile=a/b"})},
           Case{"; nothing\n", FillMessage(kProfileMissingFile, {kShared, "WorkFile"})},
           Case{"[Files]\nWorkFile=W\n", FillMessage(kProfileMissingFile, {kShared, "ReportFile"})},
       }) {
    disk_.files[kShared] = c.text;
    ExpectRefused(Load(), c.message);
  }
}

TEST(ProfileMessageTest, BadLineMessageBytes) {
  // The whole message, so a wrong order of its fields shows.
  FakeDisk disk;
  disk.files["p/X.kvs"] = "[Files]\n\x83\x89\x83\x43\x83\x93\n";
  // The name holds a separator, so "p/X.kvs" is the only candidate and the program folder plays no
  // part.
  ProfileLoad load = LoadSettingsProfile(disk, "p/X", kBin, PosixRules());
  // The literal is split before "C", "2" and "F" because a hex escape takes in every hex digit
  // that follows it. The fields come in the order path, line number, line text.
  EXPECT_EQ(load.message,
            "\x90\xdd\x92\xe8\x83t\x83@\x83"
            "C\x83\x8b<p/X.kvs>\x82\xcc"
            "2\x8ds\x96\xda\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7\x81"
            "F\x83\x89\x83\x43\x83\x93\n");
}

}  // namespace
