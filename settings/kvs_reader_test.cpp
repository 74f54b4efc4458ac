/*
 * Checks ParseKvs from the outside: each test feeds it a text and compares the profile or the
 * error that comes back. Parse hands over both; ParseValid puts the two required file names in
 * front and expects success, so a test writes only the sections it is about. Texts that must stop
 * at a certain line go through the parameterised KvsBadLine suite. Expected line numbers count
 * from the start of the whole text, including the three lines of kFiles where a case uses it.
 */
#include "settings/kvs_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

constexpr std::string_view kFiles = "[Files]\nWorkFile=W\nReportFile=R\n";

// The profile means something only when `result` has no error, so tests look at `result` first.
struct Parsed {
  KvsResult result;
  SettingsProfile profile;
};

Parsed Parse(std::string_view text) {
  Parsed parsed;
  parsed.result = ParseKvs(text, parsed.profile);
  return parsed;
}

// Parses `body` after a valid [Files] section and expects no error.
SettingsProfile ParseValid(const std::string& body) {
  // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function that returns
  // void. After a failure the caller goes on with a half-read profile; the streamed line shows
  // where reading stopped.
  Parsed parsed = Parse(std::string(kFiles) + body);
  EXPECT_EQ(parsed.result.error, KvsError::kNone)
      << "line " << parsed.result.line_number << ": " << parsed.result.line_text;
  return parsed.profile;
}

TEST(KvsReaderTest, ReadsTheDefaultProfileShape) {
  // Each line ends in CR LF, so a CR that was not taken off would show: "TitleRow=1" would be
  // refused as a flag, and the names and titles would differ by one byte.
  Parsed parsed = Parse(
      "; default profile\r\n"
      "[Files]\r\n"
      "WorkFile=FROMTO\r\n"
      "ReportFile=FROMTO.LOG\r\n"
      "[Header]\r\n"
      "Line=FROM-TO LIST\r\n"
      "TitleRow=1\r\n"
      "[Input]\r\n"
      "Column=SENBAN\r\n"
      "Column=PAGE\r\n"
      "Column=SUBNET\r\n"
      "[Output]\r\n"
      "Numbered=1\r\n"
      "FirstNumber=0001\r\n"
      "Group=1\r\n"
      "Group=2\r\n"
      "Group=3\r\n"
      "Group=0\r\n"
      "[Columns.1]\r\n"
      "Column=SENBAN,Wire\r\n"
      "[Columns.3]\r\n"
      "Column=SYMBOL,To\r\n"
      "Column=PINNO,To pin\r\n");
  // Stops the test on an error, as the checks below would then read an unspecified profile.
  ASSERT_EQ(parsed.result.error, KvsError::kNone) << parsed.result.line_text;
  const SettingsProfile& p = parsed.profile;
  EXPECT_EQ(WorkFileBaseName(p), "FROMTO");
  EXPECT_EQ(ReportFileName(p), "FROMTO.LOG");
  EXPECT_EQ(p.header.lines, Names{"FROM-TO LIST"});
  EXPECT_TRUE(p.header.has_title_row);
  EXPECT_EQ(p.input_columns.names, (Names{"SENBAN", "PAGE", "SUBNET"}));
  // An [Input] column has no title of its own; its name is stored as both.
  EXPECT_EQ(p.input_columns.titles, p.input_columns.names);
  EXPECT_TRUE(p.output.is_numbered);
  EXPECT_EQ(p.output.first_number_text, "0001");
  EXPECT_EQ(p.output.group_kinds, (std::array<int, kGroupCount>{1, 2, 3, 0}));
  EXPECT_EQ(GroupColumns(p.output, 1).names, Names{"SENBAN"});
  EXPECT_EQ(GroupColumns(p.output, 1).titles, Names{"Wire"});
  // Kind 2 is named by a Group key but has no [Columns.2] section. The reader accepts that and
  // gives an empty list.
  EXPECT_EQ(GroupColumns(p.output, 2).names, Names{});
  EXPECT_EQ(GroupColumns(p.output, 3).names, (Names{"SYMBOL", "PINNO"}));
  EXPECT_EQ(GroupColumns(p.output, 3).titles, (Names{"To", "To pin"}));
}

// Only the two file names are given, so what is read back here are the starting values of a fresh
// profile.
TEST(KvsReaderTest, AbsentOptionalKeysGiveDefaults) {
  SettingsProfile p = ParseValid("");
  EXPECT_TRUE(p.header.lines.empty());
  EXPECT_FALSE(p.header.has_title_row);
  EXPECT_TRUE(p.input_columns.names.empty());
  EXPECT_FALSE(p.output.is_numbered);
  EXPECT_EQ(p.output.first_number_text, "");
  EXPECT_EQ(p.output.group_kinds, (std::array<int, kGroupCount>{0, 0, 0, 0}));
  // Fewer than four Group keys: the rest are kind 0.
  p = ParseValid("[Output]\nGroup=7\nGroup=3\n");
  // Group keys fill the four slots in the order of the file: 7 goes to slot 0 and 3 to slot 1,
  // while slots 2 and 3 keep their 0.
  EXPECT_EQ(p.output.group_kinds, (std::array<int, kGroupCount>{7, 3, 0, 0}));
}

TEST(KvsReaderTest, ValuesAreKeptByteForByte) {
  // The first Line value holds what the reader treats specially elsewhere: blanks at both ends, a
  // second '=', ';', '#' and quotes. After the first '=' of a line none of them has a meaning.
  SettingsProfile p = ParseValid(
      "[Header]\n"
      "Line=  a = b ; c # \"q\"\t\n"
      "Line=\n"
      "Line=x\ry\r\n"
      "Line=\x95\x5c\x83\x8b\n"
      "[Output]\n"
      "FirstNumber= 0001 \n"
      "[Input]\n"
      "Column= SENBAN\t\n"
      "Column=\n"
      "[Columns.2]\n"
      "Column=SYMBOL,From,pin\n"
      "Column=PINNO,\n"
      "Column=,Title\n"
      "Column= A = B , C \n");
  // "x\ry\r\n" loses the CR before the LF and keeps the one inside. The last value is Shift-JIS
  // text with 0x5C as a trail byte, which a header line takes like other bytes.
  EXPECT_EQ(p.header.lines, (Names{"  a = b ; c # \"q\"\t", "", "x\ry", "\x95\x5c\x83\x8b"}));
  EXPECT_EQ(p.output.first_number_text, " 0001 ");
  EXPECT_EQ(p.input_columns.names, (Names{" SENBAN\t", ""}));
  const ColumnList& group = GroupColumns(p.output, 2);
  // In "Column= A = B , C " the first '=' ends the key and the first comma ends the name, so the
  // name is " A = B " with its blanks. An empty name, as in "Column=,Title", is kept as an entry.
  EXPECT_EQ(group.names, (Names{"SYMBOL", "PINNO", "", " A = B "}));
  // "PINNO," has an empty title, unlike "PINNO" alone, where the name would serve as the title.
  EXPECT_EQ(group.titles, (Names{"From,pin", "", "Title", " C "}));
}

TEST(KvsReaderTest, LineEndsCommentsAndBlankLines) {
  // A line of blanks before CR LF counts as blank because the CR goes first. The indented comments
  // hold a section head and a key on purpose: if comments were not recognised before both,
  // [Nothing] would be refused as unknown and ";Line" as a key outside a section.
  SettingsProfile p = ParseValid(
      "\n"
      " \t\r\n"
      "; comment=1\n"
      "  # [Nothing]\n"
      "\t;Line=no\n"
      "[Header]\n"
      "# Line=no\n"
      "Line=a\r\n"
      "Line=b\r\r\n"
      "Line=last\r");  // no final LF: the lone CR is part of the value
  // "b\r\r\n" gives up one CR only, the one next to the LF. In "last\r" there is no LF, so nothing
  // is taken off.
  EXPECT_EQ(p.header.lines, (Names{"a", "b\r", "last\r"}));
  // A last line that simply ends with the text is read like the others.
  p = ParseValid("[Header]\nLine=end");
  EXPECT_EQ(p.header.lines, Names{"end"});
}

TEST(KvsReaderTest, NamesIgnoreAsciiCaseAndSurroundingBlanks) {
  // Blanks are put around section lines, inside the brackets and around keys, where they are
  // dropped. The values carry none, since there they would be kept and "titlerow= 1" would be
  // refused.
  Parsed parsed = Parse(
      "  [ fILES ]\t\n"
      " workfile \t=w\n"
      "REPORTFILE=r\n"
      "[HEADER]\n"
      "\tline=1\n"
      "titlerow=1\n"
      "[input]\n"
      "COLUMN=c\n"
      "[OutPut]\n"
      "numbered=1\n"
      "FIRSTNUMBER=5\n"
      "group=3\n"
      "[ columns.3 ]\n"
      "column=c,t\n");
  ASSERT_EQ(parsed.result.error, KvsError::kNone) << parsed.result.line_text;
  const SettingsProfile& p = parsed.profile;
  EXPECT_EQ(p.work_file, "w");
  EXPECT_EQ(p.report_file, "r");
  EXPECT_EQ(p.header.lines, Names{"1"});
  EXPECT_TRUE(p.header.has_title_row);
  EXPECT_EQ(p.input_columns.names, Names{"c"});
  EXPECT_TRUE(p.output.is_numbered);
  EXPECT_EQ(p.output.first_number_text, "5");
  EXPECT_EQ(p.output.group_kinds[0], 3);
  // "[ columns.3 ]" is trimmed inside the brackets before the prefix and the kind are split; a
  // blank between the dot and the kind is refused, see ColumnsKindBlankInside.
  EXPECT_EQ(GroupColumns(p.output, 3).titles, Names{"t"});
}

// Leaving a section and coming back appends to its lists. The second Group lands in slot 1, not
// again in slot 0.
TEST(KvsReaderTest, RepeatedSectionsAddUp) {
  SettingsProfile p = ParseValid(
      "[Header]\nLine=1\n[Input]\nColumn=A\n[Output]\nGroup=1\n"
      "[Header]\nLine=2\n[Input]\nColumn=B\n[Output]\nGroup=2\n"
      "[Columns.3]\nColumn=X\n[Columns.1]\nColumn=Z\n[Columns.03]\nColumn=Y\n");
  EXPECT_EQ(p.header.lines, (Names{"1", "2"}));
  EXPECT_EQ(p.input_columns.names, (Names{"A", "B"}));
  EXPECT_EQ(p.output.group_kinds, (std::array<int, kGroupCount>{1, 2, 0, 0}));
  // [Columns.3] and [Columns.03] name the same kind, so X and Y end up in one list in file order,
  // although [Columns.1] stands between them.
  EXPECT_EQ(GroupColumns(p.output, 3).names, (Names{"X", "Y"}));
  EXPECT_EQ(GroupColumns(p.output, 1).names, Names{"Z"});
}

TEST(KvsReaderTest, KindSpellings) {
  struct Case {
    std::string text;
    int kind;
  };
  // The same spelling is used as a Group value and in a [Columns.KIND] name, so a case passes only
  // if both places read it as the same kind. 0 and 99 are the two ends of the range.
  for (const Case& c :
       {Case{"0", 0}, Case{"3", 3}, Case{"03", 3}, Case{"00", 0}, Case{"99", 99}, Case{"10", 10}}) {
    SettingsProfile p =
        ParseValid("[Output]\nGroup=" + c.text + "\n[Columns." + c.text + "]\nColumn=N\n");
    EXPECT_EQ(p.output.group_kinds[0], c.kind) << c.text;
    EXPECT_EQ(GroupColumns(p.output, c.kind).names, Names{"N"}) << c.text;
  }
}

TEST(KvsReaderTest, HundredTwentyEightInputColumnsAreAllowed) {
  std::string body = "[Input]\n";
  // Builds a list filled exactly to the limit; the case InputColumn129 below covers the first
  // column past it.
  for (int i = 0; i < kMaxInputColumns; ++i) body += "Column=C" + std::to_string(i) + "\n";
  EXPECT_EQ(ColumnCount(ParseValid(body).input_columns), kMaxInputColumns);
}

TEST(KvsReaderTest, ShiftJisTrailByteIsNotASeparatorInFileNames) {
  // 表 is 0x95 0x5C: its trail byte is the code of '\'.
  Parsed parsed = Parse("[Files]\nWorkFile=\x95\x5c\nReportFile=\x95\x5c.LOG\n");
  ASSERT_EQ(parsed.result.error, KvsError::kNone) << parsed.result.line_text;
  EXPECT_EQ(parsed.profile.work_file, "\x95\x5c");
}

// One text that must be refused. `line_number` is 1-based and `line_text` is the line without its
// line end. GoogleTest uses `name` as part of the test's name, so it must be unique in the suite
// and hold only letters, digits and underscores.
struct BadLineCase {
  std::string name;
  std::string text;
  int line_number;
  std::string line_text;
};

class KvsBadLine : public testing::TestWithParam<BadLineCase> {};

TEST_P(KvsBadLine, ReportsTheFirstBadLine) {
  const BadLineCase& c = GetParam();
  Parsed parsed = Parse(c.text);
  EXPECT_EQ(parsed.result.error, KvsError::kBadLine);
  EXPECT_EQ(parsed.result.line_number, c.line_number);
  EXPECT_EQ(parsed.result.line_text, c.line_text);
}

std::string FilesThen(const std::string& body) { return std::string(kFiles) + body; }

std::string ManyLines(const std::string& head, const std::string& line, int count) {
  std::string text = head;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

// The cases for repeated keys show that a key counts as given whatever its value or section: an
// empty WorkFile still makes the next one fail, and so does a repeat in a reopened section with
// other letter case. The NUL case passes explicit lengths, 21 and 12 bytes, because a string built
// from the bare literal would end at the NUL; a change to that text must change the lengths too.
INSTANTIATE_TEST_SUITE_P(
    Errors, KvsBadLine,
    testing::Values(
        BadLineCase{"NeitherSectionNorKey", FilesThen("[Header]\nLine=a\nplain text\n"), 6,
                    "plain text"},
        BadLineCase{"UnclosedSection", "; c\n[Files\n", 2, "[Files"},
        BadLineCase{"TextAfterSection", "[Files] x\n", 1, "[Files] x"},
        BadLineCase{"KeyOutsideSection", "\n; c\nWorkFile=W\n[Files]\n", 3, "WorkFile=W"},
        BadLineCase{"UnknownSection", FilesThen("[Extra]\n"), 4, "[Extra]"},
        BadLineCase{"EmptySectionName", "[ ]\n", 1, "[ ]"},
        BadLineCase{"ColumnsWithoutKind", "[Columns.]\n", 1, "[Columns.]"},
        BadLineCase{"ColumnsKindTooLong", "[Columns.100]\n", 1, "[Columns.100]"},
        BadLineCase{"ColumnsKindSigned", "[Columns.+1]\n", 1, "[Columns.+1]"},
        BadLineCase{"ColumnsKindBlankInside", "[Columns. 1]\n", 1, "[Columns. 1]"},
        BadLineCase{"ColumnsWithoutDot", "[Columns1]\n", 1, "[Columns1]"},
        BadLineCase{"UnknownKey", "[Files]\nWorkFile=W\nExtra=1\n", 3, "Extra=1"},
        BadLineCase{"KeyOfAnotherSection", "[Files]\nLine=x\n", 2, "Line=x"},
        BadLineCase{"EmptyKey", "[Header]\n = x\n", 2, " = x"},
        BadLineCase{"InputHasOnlyColumn", "[Input]\nLine=x\n", 2, "Line=x"},
        BadLineCase{"ColumnsHasOnlyColumn", "[Columns.1]\nGroup=1\n", 2, "Group=1"},
        BadLineCase{"WorkFileTwice", "[Files]\nWorkFile=\nWorkFile=W\n", 3, "WorkFile=W"},
        BadLineCase{"ReportFileTwice", "[Files]\nReportFile=R\n[Files]\nreportfile=R\n", 4,
                    "reportfile=R"},
        BadLineCase{"TitleRowTwiceAcrossSections",
                    FilesThen("[Header]\nTitleRow=1\n[Header]\nTitleRow=1\n"), 7, "TitleRow=1"},
        BadLineCase{"NumberedTwice", FilesThen("[Output]\nNumbered=0\nNumbered=0\n"), 6,
                    "Numbered=0"},
        BadLineCase{"FirstNumberTwice", FilesThen("[Output]\nFirstNumber=\nFirstNumber=1\n"), 6,
                    "FirstNumber=1"},
        BadLineCase{"TitleRowTwo", "[Header]\nTitleRow=2\n", 2, "TitleRow=2"},
        BadLineCase{"TitleRowEmpty", "[Header]\nTitleRow=\n", 2, "TitleRow="},
        BadLineCase{"TitleRowBlank", "[Header]\nTitleRow= 1\n", 2, "TitleRow= 1"},
        BadLineCase{"TitleRowLeadingZero", "[Header]\nTitleRow=01\n", 2, "TitleRow=01"},
        BadLineCase{"NumberedWord", "[Output]\nNumbered=true\r\n", 2, "Numbered=true"},
        BadLineCase{"NumberedTrailingBlank", "[Output]\nNumbered=1 \n", 2, "Numbered=1 "},
        BadLineCase{"GroupEmpty", "[Output]\nGroup=\n", 2, "Group="},
        BadLineCase{"GroupThreeDigits", "[Output]\nGroup=100\n", 2, "Group=100"},
        BadLineCase{"GroupNegative", "[Output]\nGroup=-1\n", 2, "Group=-1"},
        BadLineCase{"GroupBlank", "[Output]\nGroup=3 \n", 2, "Group=3 "},
        BadLineCase{"GroupLetter", "[Output]\nGroup=3a\n", 2, "Group=3a"},
        BadLineCase{"FifthGroup", ManyLines("[Output]\n", "Group=1", 4) + "[Output]\nGroup=2\n", 7,
                    "Group=2"},
        BadLineCase{"InputColumn129", ManyLines("[Input]\n", "Column=C", 129), 130, "Column=C"},
        BadLineCase{"WorkFileWithSlash", "[Files]\nWorkFile=a/b\n", 2, "WorkFile=a/b"},
        BadLineCase{"WorkFileWithBackslash", "[Files]\nWorkFile=a\\b\n", 2, "WorkFile=a\\b"},
        BadLineCase{"ReportFileWithBackslash", "[Files]\nReportFile=..\\R\n", 2,
                    "ReportFile=..\\R"},
        BadLineCase{"WorkFileWithNul", std::string("[Files]\nWorkFile=a\0b\n", 21), 2,
                    std::string("WorkFile=a\0b", 12)},
        BadLineCase{"CrOfCrLfNotInText", "[Files]\r\nWorkFile=W\r\nbad\r\nbad2\r\n", 3, "bad"},
        BadLineCase{"LastLineWithoutLineEnd", "[Files]\nWorkFile=W\nReportFile=R\nbad", 4, "bad"},
        BadLineCase{"BadLineBeforeMissingFiles", "[Header]\nnot a key\n", 2, "not a key"},
        BadLineCase{"ChecksBadValue", FilesThen("[Checks]\nUnwiredPins=yes\n"), 5,
                    "UnwiredPins=yes"},
        BadLineCase{"ChecksKeyTwiceAcrossSections",
                    FilesThen("[Checks]\nWireNumbers=0\n[checks]\nwirenumbers=1\n"), 7,
                    "wirenumbers=1"},
        BadLineCase{"ChecksUnknownKey", FilesThen("[Checks]\nEverything=1\n"), 5, "Everything=1"},
        BadLineCase{"ColumnsCheckBadValue", FilesThen("[Checks]\nColumns=on\n"), 5, "Columns=on"},
        BadLineCase{"EncodingCheckTwice", FilesThen("[Checks]\nEncoding=1\nencoding=1\n"), 6,
                    "encoding=1"},
        BadLineCase{"SharedWireNumbersBadValue", FilesThen("[Checks]\nSharedWireNumbers= 1\n"), 5,
                    "SharedWireNumbers= 1"},
        BadLineCase{"SharedWireNumbersTwiceAcrossSections",
                    FilesThen("[Checks]\nSharedWireNumbers=0\n[CHECKS]\nSHAREDWIRENUMBERS=0\n"), 7,
                    "SHAREDWIRENUMBERS=0"},
        BadLineCase{"ColumnsCheckOutsideChecks", FilesThen("[Picture]\nColumns=1\n"), 5,
                    "Columns=1"},
        BadLineCase{"PictureBadValue", FilesThen("[Picture]\nWrite=2\n"), 5, "Write=2"},
        BadLineCase{"PictureKeyTwice", FilesThen("[Picture]\nOpen=0\n[picture]\nopen=1\n"), 7,
                    "open=1"},
        BadLineCase{"PictureCheckKey", FilesThen("[Picture]\nWireNumbers=1\n"), 5, "WireNumbers=1"},
        BadLineCase{"CompareIgnoreEmpty", FilesThen("[Compare]\nIgnore=\n"), 5, "Ignore="},
        BadLineCase{"CompareUnknownKey", FilesThen("[Compare]\nColumn=SUBNET\n"), 5,
                    "Column=SUBNET"},
        BadLineCase{"WorkbookBadValue", FilesThen("[Workbook]\nWrite=yes\n"), 5, "Write=yes"},
        BadLineCase{"WorkbookKeyTwice", FilesThen("[Workbook]\nWrite=0\n[workbook]\nwrite=1\n"), 7,
                    "write=1"},
        BadLineCase{"WorkbookPictureKey", FilesThen("[Workbook]\nOpen=1\n"), 5, "Open=1"},
        BadLineCase{"ShiftJisLineText", "[Header]\n\x83\x89\x83\x43\x83\x93\n", 2,
                    "\x83\x89\x83\x43\x83\x93"}),
    [](const testing::TestParamInfo<BadLineCase>& param) { return param.param.name; });

TEST(KvsReaderTest, ChecksAreOffUnlessTurnedOn) {
  // The last three flags have defaults, so a row that is not about them can leave them out. Rows
  // are filled by position, so a new flag belongs at the end.
  struct Case {
    std::string body;
    bool cross_references, unwired_pins, wire_numbers, wire_number_joins;
    bool columns = false, encoding = false, shared_wire_numbers = false;
  };
  // Rows that turn on one flag expect the others off, which shows a key stored in the wrong field.
  // "Encoding=0" beside "Columns=1" checks that a key given as 0 stays off.
  const Case cases[] = {
      {"", false, false, false, false},
      {"[Checks]\n", false, false, false, false},
      {"[Checks]\nCrossReferences=1\nUnwiredPins=0\n", true, false, false, false},
      {"[CHECKS]\nunwiredpins=1\nWireNumbers=1\n", false, true, true, false},
      {"[Checks]\nCrossReferences=1\nUnwiredPins=1\nWireNumbers=1\n", true, true, true, false},
      {"[Checks]\nwirenumberjoins=1\n", false, false, false, true},
      {"[Checks]\nColumns=1\nEncoding=0\n", false, false, false, false, true, false, false},
      {"[checks]\nencoding=1\nsharedwirenumbers=1\n", false, false, false, false, false, true,
       true},
  };
  for (const Case& c : cases) {
    // Copied into a local, because the profile that ParseValid returns is gone after this
    // statement.
    const ChecksSection checks = ChecksSectionOf(ParseValid(c.body));
    EXPECT_EQ(checks.cross_references, c.cross_references) << c.body;
    EXPECT_EQ(checks.unwired_pins, c.unwired_pins) << c.body;
    EXPECT_EQ(checks.wire_numbers, c.wire_numbers) << c.body;
    EXPECT_EQ(checks.wire_number_joins, c.wire_number_joins) << c.body;
    EXPECT_EQ(checks.columns, c.columns) << c.body;
    EXPECT_EQ(checks.encoding, c.encoding) << c.body;
    EXPECT_EQ(checks.shared_wire_numbers, c.shared_wire_numbers) << c.body;
  }
}

TEST(KvsReaderTest, PictureIsOffUnlessTurnedOn) {
  struct Case {
    std::string body;
    bool write, open;
  };
  // The two flags are read independently: Open=1 is accepted beside Write=0, and Write=1 alone
  // does not turn Open on.
  const Case cases[] = {
      {"", false, false},
      {"[Picture]\nWrite=1\n", true, false},
      {"[PICTURE]\nwrite=0\nOPEN=1\n", false, true},
  };
  for (const Case& c : cases) {
    const PictureSection picture = PictureSectionOf(ParseValid(c.body));
    EXPECT_EQ(picture.write, c.write) << c.body;
    EXPECT_EQ(picture.open, c.open) << c.body;
  }
}

// The names are checked against the list's columns by the compare, which
// refuses them by these lines.
TEST(KvsReaderTest, CompareIgnoresKeepTheirLines) {
  const SettingsProfile profile = ParseValid(
      "[Compare]\nIgnore=SUBNET\n[compare]\n; SUBNET twice is no fault\n"
      "ignore=\x83\x54\x83\x75 \n");
  // A reference is enough here because `profile` is a local that outlives it.
  const std::vector<IgnoredColumn>& ignored = CompareSectionOf(profile).ignored;
  ASSERT_EQ(ignored.size(), 2u);
  EXPECT_EQ(ignored[0].name, "SUBNET");
  EXPECT_EQ(ignored[0].line_number, 5);
  EXPECT_EQ(ignored[0].line_text, "Ignore=SUBNET");
  // The blank before the LF belongs to the name, as values are not trimmed, and stands in the kept
  // line too.
  EXPECT_EQ(ignored[1].name, "\x83\x54\x83\x75 ");
  EXPECT_EQ(ignored[1].line_number, 8);
  EXPECT_EQ(ignored[1].line_text, "ignore=\x83\x54\x83\x75 ");
  EXPECT_TRUE(CompareSectionOf(ParseValid("")).ignored.empty());
}

TEST(KvsReaderTest, WorkbookIsOffUnlessTurnedOn) {
  struct Case {
    std::string body;
    bool write;
  };
  // [Picture] and [Workbook] both have a Write key, and the last row checks that the current
  // section decides which of them is set.
  const Case cases[] = {
      {"", false},
      {"[Workbook]\nWrite=0\n", false},
      {"[WORKBOOK]\nwrite=1\n", true},
      // The picture's key is the picture's alone.
      {"[Picture]\nWrite=1\n", false},
  };
  // The temporary profile lives until the end of the full expression, so its section can be read
  // directly here.
  for (const Case& c : cases) {
    EXPECT_EQ(WorkbookSectionOf(ParseValid(c.body)).write, c.write) << c.body;
  }
}

TEST(KvsReaderTest, ByteOrderMarkIsRefused) {
  // The mark alone, before a valid file and before a line that would be refused. The third shows
  // that the mark is looked for before lines are read; otherwise the error would be kBadLine.
  for (std::string text : {"\xEF\xBB\xBF", "\xEF\xBB\xBF[Files]\nWorkFile=W\nReportFile=R\n",
                           "\xEF\xBB\xBFgarbage\n"}) {
    EXPECT_EQ(Parse(text).result.error, KvsError::kByteOrderMark);
  }
  // Only at the very start is it a byte-order mark.
  EXPECT_EQ(Parse(FilesThen("[Header]\nLine=\xEF\xBB\xBF\n")).result.error, KvsError::kNone);
}

TEST(KvsReaderTest, MissingFileNamesAreCheckedAfterTheWholeFile) {
  struct Case {
    std::string text;
    KvsError error;
  };
  // An empty value counts as missing, and the work file is named first when both are missing. In
  // the last row WorkFile comes in a second [Files] section after [Header], so a check made on
  // leaving the first [Files] would wrongly fail it.
  for (const Case& c : {
           Case{"", KvsError::kMissingWorkFile},
           Case{"[Files]\n", KvsError::kMissingWorkFile},
           Case{"[Files]\nReportFile=R\n", KvsError::kMissingWorkFile},
           Case{"[Files]\nWorkFile=\nReportFile=R\n", KvsError::kMissingWorkFile},
           Case{"[Files]\nWorkFile=W\n", KvsError::kMissingReportFile},
           Case{"[Files]\nWorkFile=W\nReportFile=\n", KvsError::kMissingReportFile},
           Case{"[Files]\nReportFile=R\n[Header]\nLine=x\n[Files]\nWorkFile=W\n", KvsError::kNone},
       }) {
    EXPECT_EQ(Parse(c.text).result.error, c.error) << c.text;
  }
}

}  // namespace
