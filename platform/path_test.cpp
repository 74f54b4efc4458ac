/*
 * Checks the path functions against tables of byte strings, under both systems' rules in one
 * program, since the rules are passed in. The same path may stand in both tables with different
 * answers, and bytes written as \x keep the source free of any one encoding.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

namespace {

struct FolderCase {
  const char* path;
  const char* folder;
};

TEST(PathTest, FolderOfPathUnderPosixRules) {
  const FolderCase cases[] = {
      {"/home/u/pins.txt", "/home/u"},
      {"/pins.txt", "/"},
      {"/", "/"},
      {"pins.txt", ""},
      {"", ""},
      {"a/b/", "a/b"},
      {"a\\b.txt", ""},  // a backslash is an ordinary byte
      {"C:/x", "C:"},
      {"\xe3\x83\x95/\xe3\x82\xa1.txt", "\xe3\x83\x95"},  // UTF-8 bytes over 0x80 stay single
      {"\x83/x", "\x83"},                                 // no lead bytes on POSIX
  };
  for (const FolderCase& c : cases) {
    // A row that differs is reported with its path and the rows after it still run.
    EXPECT_EQ(FolderOfPath(c.path, PosixRules()), c.folder) << c.path;
  }
}

// Only a separator right after a drive letter and colon, or as the first byte, makes a root. So
// "C:pins.txt" has no folder, while a path that starts with two backslashes just loses its last
// component.
TEST(PathTest, FolderOfPathUnderWindowsRules) {
  const FolderCase cases[] = {
      {"C:\\data\\pins.txt", "C:\\data"},
      {"C:\\pins.txt", "C:\\"},
      {"C:/pins.txt", "C:/"},
      {"\\pins.txt", "\\"},
      {"/pins.txt", "/"},
      {"pins.txt", ""},
      {"C:pins.txt", ""},
      {"", ""},
      {"a/b\\c", "a/b"},
      {"\\\\server\\share\\x", "\\\\server\\share"},
      {"C:\\d\\e\\", "C:\\d\\e"},
      {"C:\\\x83\x5c\\a.txt", "C:\\\x83\x5c"},  // the trail byte 0x5C is part of the character
      {"C:\\\x83\x5c.txt", "C:\\"},
      {"\x83\x5c.txt", ""},
      {"\x83\x5c\x83\x5c\\x", "\x83\x5c\x83\x5c"},
      {"d\\\x83", "d"},  // a lead byte cut off at the end
  };
  for (const FolderCase& c : cases) {
    EXPECT_EQ(FolderOfPath(c.path, WindowsRules()), c.folder) << c.path;
  }
}

TEST(PathTest, HasSeparator) {
  struct Case {
    const char* name;
    bool posix;
    bool windows;
  };
  const Case cases[] = {
      {"prog", false, false},      {"sub/prog", true, true},
      {"sub\\prog", false, true},  {"\x83\x5cprog", false, false},
      {"\x83\x5c\\", false, true}, {"", false, false},
      {".", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasSeparator(c.name, PosixRules()), c.posix) << c.name;
    EXPECT_EQ(HasSeparator(c.name, WindowsRules()), c.windows) << c.name;
  }
  // The 0x5C at index 3 is the trail byte of 0x83, which leaves the separator at index 1 as the
  // last.
  EXPECT_EQ(FindLastSeparator("a\\\x83\x5c", WindowsRules()), 1u);
  EXPECT_EQ(FindLastSeparator("a/b/c", PosixRules()), 3u);
}

TEST(PathTest, JoinPath) {
  EXPECT_EQ(JoinPath("/home/u", "FROMTO.tmp", PosixRules()), "/home/u/FROMTO.tmp");
  EXPECT_EQ(JoinPath("/", "FROMTO.tmp", PosixRules()), "//FROMTO.tmp");
  EXPECT_EQ(JoinPath("", "FROMTO.tmp", PosixRules()), "FROMTO.tmp");
  EXPECT_EQ(JoinPath("C:\\data", "FROMTO.LOG", WindowsRules()), "C:\\data\\FROMTO.LOG");
  // A root already ends in a separator and gets a second one, as "/" does above.
  EXPECT_EQ(JoinPath("C:\\", "FROMTO.LOG", WindowsRules()), "C:\\\\FROMTO.LOG");
  EXPECT_EQ(JoinPath("", "FROMTO.LOG", WindowsRules()), "FROMTO.LOG");
  // The folder's final 0x5C belongs to a character, so the separator added here is the only one
  // before the name.
  EXPECT_EQ(JoinPath("C:\\\x83\x5c", "a", WindowsRules()), "C:\\\x83\x5c\\a");
}

}  // namespace
