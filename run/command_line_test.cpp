/*
 * Checks how command lines become run values, using a fake disk and host so that no real file or
 * message box is involved. Most conversion cases go through one helper, which sets up the existing
 * files, parses, and flattens the result together with what the host was told. The compare
 * request, the help text and the cutting of the tail are tested by calling their functions
 * directly. The cases are tables, and the failure text names the input that broke.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "generated/version.h"
#include "platform/disk_fake.h"
#include "platform/encoding.h"
#include "platform/host_fake.h"
#include "report/message.h"

namespace {

// One parse's outcome: the values read, plus the messages and standard error text the fake host
// collected.
struct Parsed {
  bool ok;
  std::string standard_error;
  std::string input_path;
  std::string input_folder;
  std::string profile_name;
  std::string follow_up;
  bool show_result;
  std::vector<std::string> messages;
};

Parsed Parse(const SystemRules& rules, const std::vector<std::string>& existing,
             std::string_view tail, const std::vector<std::string>& args) {
  FakeDisk disk;
  // Empty files are enough, because parsing asks only whether a path exists.
  for (const std::string& path : existing) disk.files[path] = "";
  FakeHost host;
  std::optional<CommandLine> line = ParseCommandLine(Services{disk, host, rules}, tail, args);
  // A refused command line yields the defaults here, not what was read before the refusal, so only
  // ok, messages and standard_error tell something about it.
  CommandLine values = line.value_or(CommandLine{});
  return {line.has_value(),    ShiftJisToUtf8(host.standard_error),
          values.input_path,   values.input_folder,
          values.profile_name, values.follow_up_program_name,
          values.show_result,  host.messages};
}

// Splits at spaces only, and a run of spaces gives no empty argument. Quotes are not interpreted,
// so cases that need them pass their arguments ready-made.
std::vector<std::string> Split(std::string_view tail) {
  std::vector<std::string> args;
  std::string arg;
  for (char c : tail) {
    if (c == ' ') {
      if (!arg.empty()) args.push_back(arg);
      arg.clear();
    } else {
      arg += c;
    }
  }
  if (!arg.empty()) args.push_back(arg);
  return args;
}

// Covers which argument ends up where. Apart from the plain "pins.txt" case, no tail names an
// existing file as a whole, so the split arguments decide the path.
TEST(CommandLineTest, SwitchesOnPosix) {
  struct Case {
    std::string tail;
    std::string input_path;
    std::string profile_name;
    std::string follow_up;
    bool show_result;
  };
  const Case cases[] = {
      {"pins.txt", "pins.txt", "DEDODERA", "", true},
      {"-p MINE pins.txt", "pins.txt", "MINE", "", true},
      {"pins.txt -p", "pins.txt", "DEDODERA", "", true},  // -p last: no effect
      {"pins.txt -e", "pins.txt", "DEDODERA", "", true},  // -e last: no effect
      {"-n pins.txt", "pins.txt", "DEDODERA", "", false},
      {"-pxyz MINE pins.txt", "pins.txt", "MINE", "", true},  // only the letter after '-' counts
      {"-nope pins.txt", "pins.txt", "DEDODERA", "", false},
      {"-p -n pins.txt", "pins.txt", "-n", "", true},  // the value is taken whatever it begins with
      {"-e next.sh pins.txt", "pins.txt", "DEDODERA", "next.sh", true},
      {"-x pins.txt", "pins.txt", "DEDODERA", "", true},  // unknown switch: no effect
      {"-P other.txt", "other.txt", "DEDODERA", "",
       true},  // upper case: no effect; the next is a path
      {"other.txt pins.txt", "pins.txt", "DEDODERA", "", true},  // the later path wins
  };
  for (const Case& c : cases) {
    // Both files exist for every case, so picking the wrong one shows up as a wrong input_path and
    // not as a failed parse.
    Parsed parsed = Parse(PosixRules(), {"pins.txt", "other.txt"}, c.tail, Split(c.tail));
    EXPECT_TRUE(parsed.ok) << c.tail;
    EXPECT_EQ(parsed.input_path, c.input_path) << c.tail;
    EXPECT_EQ(parsed.profile_name, c.profile_name) << c.tail;
    EXPECT_EQ(parsed.follow_up, c.follow_up) << c.tail;
    EXPECT_EQ(parsed.show_result, c.show_result) << c.tail;
  }
}

// Covers the order in which the tail and the arguments are tried. In the first case the arguments
// alone would give "pins.txt", which is not on the disk, so the parse succeeds only if the whole
// tail is tried first.
TEST(CommandLineTest, WholeTailAndQuotes) {
  struct Case {
    const SystemRules* rules;
    std::vector<std::string> existing;
    std::string tail;
    std::vector<std::string> args;
    std::string input_path;
  };
  const Case cases[] = {
      // An unquoted path with blanks arrives split; the whole tail names it.
      {&PosixRules(), {"my pins.txt"}, "my pins.txt", {"my", "pins.txt"}, "my pins.txt"},
      // A quoted tail names nothing; the argument without its quotes is used.
      {&WindowsRules(),
       {"C:\\a b\\pins.txt"},
       "\"C:\\a b\\pins.txt\"",
       {"\"C:\\a b\\pins.txt\""},
       "C:\\a b\\pins.txt"},
      {&WindowsRules(), {"pins.txt"}, "/n pins.txt", {"/n", "pins.txt"}, "pins.txt"},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(*c.rules, c.existing, c.tail, c.args);
    EXPECT_TRUE(parsed.ok) << c.tail;
    EXPECT_EQ(parsed.input_path, c.input_path) << c.tail;
  }
}

// With nothing on the disk, each line must be refused with one message that names the path as
// read. That path is empty when there were no arguments or only a switch.
TEST(CommandLineTest, MissingInputShowsMessage) {
  struct Case {
    std::string tail;
    std::vector<std::string> args;
    std::string shown_path;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"nothing.txt", {"nothing.txt"}, "nothing.txt"},
      {"-n", {"-n"}, ""},
  };
  for (const Case& c : cases) {
    Parsed parsed = Parse(PosixRules(), {}, c.tail, c.args);
    EXPECT_FALSE(parsed.ok) << c.tail;
    // Must stop the test on a mismatch, since the next check reads messages[0].
    ASSERT_EQ(parsed.messages.size(), 1u) << c.tail;
    EXPECT_EQ(parsed.messages[0], FillMessage(kInputPathNotFound, {c.shown_path})) << c.tail;
  }
}

// With no argument at all, POSIX's console gets the usage after the message.
TEST(CommandLineTest, UsageFollowsTheMessageWithoutArguments) {
  // The usage depends on the argument list being empty, not on the path being empty: a single ""
  // argument still counts as one and gets the message alone. On Windows the empty list gets no
  // usage either.
  struct Case {
    const SystemRules* rules;
    std::vector<std::string> args;
    bool usage;
  };
  const Case cases[] = {
      {&PosixRules(), {}, true},      {&PosixRules(), {""}, false},
      {&PosixRules(), {"-n"}, false}, {&PosixRules(), {"nothing.txt"}, false},
      {&WindowsRules(), {}, false},
  };
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(c.args);
    Parsed parsed = Parse(*c.rules, {}, "", c.args);
    EXPECT_FALSE(parsed.ok) << what;
    EXPECT_EQ(parsed.messages.size(), 1u) << what;
    // Parse has turned standard error back into UTF-8, so it can be compared with the help text
    // directly. This also checks that the arrows and Japanese text in the usage survive the trip
    // through Shift-JIS.
    EXPECT_EQ(parsed.standard_error,
              c.usage ? InformationAskedFor({"--help"}).value() : std::string())
        << what;
  }
}

// Covers the folder derived from the accepted path. A bare name gives an empty folder, and a root
// keeps its separator: "/pins.txt" gives "/", while "sub/pins.txt" gives "sub".
TEST(CommandLineTest, input_folder) {
  struct Case {
    const SystemRules* rules;
    std::string path;
    std::string folder;
  };
  const Case cases[] = {
      {&PosixRules(), "pins.txt", ""},
      {&PosixRules(), "sub/pins.txt", "sub"},
      {&PosixRules(), "/pins.txt", "/"},
      {&WindowsRules(), "C:\\pins.txt", "C:\\"},
      {&WindowsRules(), "C:\\work\\pins.txt", "C:\\work"},
      // 0x83 0x5C is one character whose trail byte looks like a backslash.
      {&WindowsRules(), "C:\\\x83\x5c\\pins.txt", "C:\\\x83\x5c"},
  };
  for (const Case& c : cases) {
    // The path is both the tail and the only argument, so the tail, which exists, is what gets
    // used.
    Parsed parsed = Parse(*c.rules, {c.path}, c.path, {c.path});
    EXPECT_TRUE(parsed.ok) << c.path;
    EXPECT_EQ(parsed.input_folder, c.folder) << c.path;
  }
}

}  // namespace

// The match is exact in case, spelling and blanks, and holds for a single argument only.
TEST(CommandLineTest, VersionAndHelpOnlyAsTheWholeCommandLine) {
  ASSERT_EQ(InformationAskedFor({"--version"}), "fromto " FROMTO_VERSION "\n");
  ASSERT_TRUE(InformationAskedFor({"--help"}).has_value());
  // Each of these is a run, as it always was.
  const std::vector<std::string> runs[] = {
      {},
      {"--version", "pins.txt"},
      {"pins.txt", "--help"},
      {"--help", "--version"},
      {"--help", "-n"},
      {"-version"},
      {"--Version"},
      {"--versions"},
      {"--help "},
      {"-h"},
  };
  for (const std::vector<std::string>& args : runs) {
    // An empty result is what lets the caller go on to a run, where such an argument is read like
    // any other.
    EXPECT_EQ(InformationAskedFor(args), std::nullopt) << ::testing::PrintToString(args);
  }
}

// Pins down phrases of the help text and its layout; rewording one of these parts in the usage
// means changing it here too.
TEST(CommandLineTest, HelpTellsSwitchesProfileLookupAndExitCodes) {
  const std::string help = InformationAskedFor({"--help"}).value();
  for (const char* part : {"Usage: fromto PINLIST", "-p PROFILE", "-e PROGRAM", "-n ", "--version",
                           "DEDODERA", "beside the fromto program", "../share/fromto",
                           "Exit codes: 0", "1 it stopped early", "fromto -c OLD NEW [-p PROFILE]",
                           "--compare OLD NEW", "0 the same wires, 1 differences, 2 trouble"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  // It fits a terminal.
  std::istringstream lines(help);
  // Counts bytes, not columns. A Japanese character takes three bytes in UTF-8, so a line holding
  // such text reaches the limit sooner than its width on screen suggests.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(help.back(), '\n');
}

// Covers where the program's name ends. With no blank after a closing quote the tail starts right
// there and keeps its own quotes; an unclosed quote swallows the whole line. The last case has
// 0x5C as a trail byte on both sides of the cut, and it must come through unchanged.
TEST(CommandLineTest, TailAfterTheProgramName) {
  struct Case {
    const char* line;
    const char* tail;
  };
  const Case cases[] = {
      {"fromto.exe pins.txt", "pins.txt"},
      {"fromto.exe \t  my pins.txt /n", "my pins.txt /n"},
      {"\"C:\\Program Files\\fromto.exe\" C:\\w\\pins.txt", "C:\\w\\pins.txt"},
      {"\"C:\\a b\\fromto.exe\"\"pins.txt\"", "\"pins.txt\""},
      {"\"C:\\unclosed\\fromto.exe pins.txt", ""},
      {"fromto.exe", ""},
      {"fromto.exe   ", ""},
      {"", ""},
      {"\"\" pins.txt", "pins.txt"},
      {"C:\\\x83\x5c\\fromto.exe \x83\x5c.txt", "\x83\x5c.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineTail(c.line), c.tail) << c.line;
}

// Covers which lines ask for a compare and how the rest of the line is shared out. A path before
// the switch, or a third one after it, is the stray path and never a list. In "-p -c pins.txt" the
// -c is the profile's value, so the line remains a conversion.
TEST(CommandLineTest, CompareAskedFor) {
  struct Case {
    const SystemRules* rules;
    std::vector<std::string> args;
    bool compare;
    std::vector<std::string> list_paths;
    // The defaults match those of a parsed line, so a case can end after its lists when nothing
    // else was given.
    std::string stray_path = "";
    std::string profile_name = "DEDODERA";
    bool show_result = true;
  };
  const Case cases[] = {
      {&PosixRules(), {"-c", "old.txt", "new.txt"}, true, {"old.txt", "new.txt"}},
      {&PosixRules(), {"--compare", "old.txt", "new.txt"}, true, {"old.txt", "new.txt"}},
      {&PosixRules(), {"-compare", "old.txt", "new.txt"}, true, {"old.txt", "new.txt"}},
      {&PosixRules(), {"-c", "old.txt"}, true, {"old.txt"}},
      {&PosixRules(), {"-c"}, true, {}},
      {&PosixRules(), {"new.txt", "-c"}, true, {}, "new.txt"},
      {&PosixRules(), {"-c", "a", "b", "c"}, true, {"a", "b"}, "c"},
      {&PosixRules(), {"-p", "MINE", "-c", "a", "b"}, true, {"a", "b"}, "", "MINE"},
      {&PosixRules(), {"-c", "a", "b", "-p", "MINE", "-n"}, true, {"a", "b"}, "", "MINE", false},
      // The two after the switch are the lists, whatever they begin with.
      {&PosixRules(), {"-c", "-n", "-p"}, true, {"-n", "-p"}},
      // Each of these is a conversion, as it always was.
      {&PosixRules(), {"-p", "-c", "pins.txt"}, false, {}},
      {&PosixRules(), {"-C", "old.txt", "new.txt"}, false, {}},
      {&PosixRules(), {"/c", "old.txt", "new.txt"}, false, {}},
      {&PosixRules(), {"pins.txt"}, false, {}},
      {&PosixRules(), {}, false, {}},
      // Windows: quoted paths with blanks arrive whole, as the system splits them.
      {&WindowsRules(),
       {"/c", "C:\\a b\\old.txt", "\"C:\\a b\\new.txt\"", "/n"},
       true,
       {"C:\\a b\\old.txt", "C:\\a b\\new.txt"},
       "",
       "DEDODERA",
       false},
      {&WindowsRules(), {"/compare", "old.txt", "new.txt"}, true, {"old.txt", "new.txt"}},
      {&WindowsRules(), {"-c", "old.txt", "new.txt"}, false, {}},
      {&WindowsRules(), {"--compare", "old.txt", "new.txt"}, false, {}},
  };
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(c.args);
    const std::optional<CompareRequest> line = CompareAskedFor(*c.rules, c.args);
    // Must stop the test on a mismatch, because the checks below read through the optional.
    ASSERT_EQ(line.has_value(), c.compare) << what;
    // A conversion has no request to look into.
    if (!line) continue;
    EXPECT_EQ(line->list_paths, c.list_paths) << what;
    EXPECT_EQ(line->stray_path, c.stray_path) << what;
    EXPECT_EQ(line->profile_name, c.profile_name) << what;
    EXPECT_EQ(line->show_result, c.show_result) << what;
  }
}

// Whatever else the command line holds, a compare's lists are never converted.
TEST(CommandLineTest, CompareIsNeverAConversion) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-c", "old.txt", "new.txt"},
        std::vector<std::string>{"new.txt", "-c"}, std::vector<std::string>{"--compare"}}) {
    // The tail names an existing file, which would be accepted as the pin list if the compare were
    // not turned away before the tail is looked at.
    Parsed parsed = Parse(PosixRules(), {"old.txt", "new.txt"}, "new.txt", args);
    EXPECT_FALSE(parsed.ok) << ::testing::PrintToString(args);
    // The refusal is silent: no message about a missing pin list may appear for a compare.
    EXPECT_TRUE(parsed.messages.empty()) << ::testing::PrintToString(args);
  }
}
