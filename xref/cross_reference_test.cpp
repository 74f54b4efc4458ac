/*
 * Tests the cross-reference join at several depths: the column lookup, the join on noted rows, the
 * pre-pass over a pin list on a fake disk, and a whole program run. Fixture::Join puts a text on
 * the fake disk, runs the pre-pass and returns the joined text, so those cases are an input beside
 * its expected output. The tests of unpaired codes need no disk: they fill a CodedRows, move it
 * into JoinCrossReferences and question the result. RunFixture adds a settings file and calls
 * RunProgram, to show the joined names reaching the later stages. Fixtures are built anew for each
 * case, so no disk contents carry over.
 */
#include "xref/cross_reference.h"

#include <gtest/gtest.h>

#include <random>

#include "pins/pre_pass_test_support.h"
#include "platform/disk_fake.h"
#include "platform/host_fake.h"
#include "report/message.h"
#include "run/run_sequence.h"

namespace {

TEST(FindCrossReferenceColumnsTest, FindsBothNamesIgnoringCase) {
  struct Case {
    std::vector<std::string> names;
    bool found;
    int code;
    int subnet;
  };
  // A miss still reports the column it did find: SUBNET alone at 0 gives false with -1 and 0. With
  // SUBNET at 0, 1 and 3 and the code at 2, the scan overwrites 0 with 1 and ends at 2, so 3 is
  // never reached. Names match whole but for letter case, so a trailing space makes another name.
  const Case cases[] = {
      {{"NX_REF_CODE", "SUBNET"}, true, 0, 1},
      {{"IDENT", "subnet", "Nx_Ref_Code"}, true, 2, 1},
      {{"SUBNET", "IDENT"}, false, -1, 0},
      {{"NX_REF_CODE"}, false, 0, -1},
      {{}, false, -1, -1},
      {{"SUBNET", "SUBNET", "NX_REF_CODE", "SUBNET"}, true, 2, 1},  // last before both seen
      {{"SUBNET ", "NX_REF_CODE"}, false, 1, -1},
  };
  for (const Case& c : cases) {
    SettingsProfile profile;
    profile.input_columns.names = c.names;
    profile.input_columns.titles = c.names;
    // 7 is neither -1 nor an index in these lists, the longest having four names, so an output
    // left unset would show.
    int code = 7;
    int subnet = 7;
    EXPECT_EQ(FindCrossReferenceColumns(profile, code, subnet), c.found) << c.names.size();
    EXPECT_EQ(code, c.code) << c.names.size();
    EXPECT_EQ(subnet, c.subnet) << c.names.size();
  }
}

// The default columns are in the order in which Row writes its values: code at 0, sub-net at 1. A
// test with another layout must pass its own columns and build its own rows.
struct Fixture {
  FakeDisk disk;
  FakeHost host;
  SettingsProfile profile;

  explicit Fixture(std::vector<std::string> columns = {"NX_REF_CODE", "SUBNET", "IDENT"}) {
    profile.input_columns.names = columns;
    profile.input_columns.titles = columns;
  }

  // The pre-pass on `input`; the joined lines, or "<none>" when it stopped.
  std::string Join(const std::string& input, const std::string& outcome = "joined") {
    disk.files["/w/pins"] = input;
    // A marker rather than an empty string, since an empty pin list joins to an empty text and the
    // two must stay apart.
    std::string joined = "<none>";
    EXPECT_EQ(JoinPinListFile(disk, profile, "/w/pins", &joined), outcome);
    // Checked on success and on failure alike: the pre-pass hands the joined text back and leaves
    // the file as it was.
    EXPECT_EQ(disk.files["/w/pins"], input);
    return joined;
  }
};

// The tab between the first two values is what SeparatorOf learns when such a row comes first, so
// rows made here come back byte for byte except for a renamed sub-net.
std::string Row(const std::string& code, const std::string& subnet, const std::string& ident) {
  return "\"" + code + "\"\t\"" + subnet + "\"\t\"" + ident + "\"\r\n";
}

TEST(JoinCrossReferencesTest, WorkedExampleInBothOrders) {
  // S4 is on no coded row, so it belongs to no joined net and must keep its name in both orders.
  const std::string plain_rows =
      Row("", "S1", "P") + Row("", "S2", "P") + Row("", "S3", "P") + Row("", "S4", "P");
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  // X1 ties S1 to S2 and X2 ties S2 to S3, so the three are one net although no code names both S1
  // and S3. The net takes the sub-net of its earliest coded row: S1 when X1 comes first, S3 when
  // X2 does. Rows without a code follow through their sub-net.
  const Case cases[] = {
      {"X1 first",
       Row("X1", "S1", "NXFR") + Row("X1", "S2", "NXTO") + Row("X2", "S2", "NXFR") +
           Row("X2", "S3", "NXTO") + plain_rows,
       Row("X1", "S1", "NXFR") + Row("X1", "S1", "NXTO") + Row("X2", "S1", "NXFR") +
           Row("X2", "S1", "NXTO") + Row("", "S1", "P") + Row("", "S1", "P") + Row("", "S1", "P") +
           Row("", "S4", "P")},
      {"X2 first",
       Row("X2", "S3", "NXTO") + Row("X2", "S2", "NXFR") + Row("X1", "S1", "NXFR") +
           Row("X1", "S2", "NXTO") + plain_rows,
       Row("X2", "S3", "NXTO") + Row("X2", "S3", "NXFR") + Row("X1", "S3", "NXFR") +
           Row("X1", "S3", "NXTO") + Row("", "S3", "P") + Row("", "S3", "P") + Row("", "S3", "P") +
           Row("", "S4", "P")},
      // Y ties sheets 1 and 3, Z sheets 2 and 3: one net over three sheets.
      {"net over three sheets, exported sheet by sheet",
       Row("Y", "S1", "NXFR") + Row("", "S1", "P") + Row("Z", "S2", "NXFR") + Row("", "S2", "P") +
           Row("Y", "S3", "NXTO") + Row("Z", "S3", "NXTO") + Row("", "S3", "P"),
       Row("Y", "S1", "NXFR") + Row("", "S1", "P") + Row("Z", "S1", "NXFR") + Row("", "S1", "P") +
           Row("Y", "S1", "NXTO") + Row("Z", "S1", "NXTO") + Row("", "S1", "P")},
  };
  for (const Case& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Join(c.input), c.expected) << c.name;
    EXPECT_TRUE(f.host.messages.empty()) << c.name;
  }
}

TEST(JoinCrossReferencesTest, CopiesOtherLinesAndRebuildsRows) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  // Long enough to push a line past 2047 bytes. The second X1 and S2 on that line are then its
  // fourth and fifth tokens, not a row of their own, so S2 is neither joined nor renamed.
  const std::string blanks(2100, ' ');
  // The separator is the text between the second and third quote: the header line gives " ; ",
  // which then replaces its own " , " and the tabs of later rows. Text outside closed quotes is
  // dropped when a row is rebuilt. A code counts from three bytes with its quotes, so "Y" is one
  // and "" is none. The plain "s1" keeps its name because no coded row wrote it that way, while
  // "s2" was written so on a coded row and is found.
  const Case cases[] = {
      {"empty file", "", ""},
      {"lines without two tokens, line ends as CR LF",
       "FROM-TO LIST\r\n\n\"only one\"\r\nlone CR\r\"end",
       "FROM-TO LIST\r\n\r\n\"only one\"\r\nlone CR\r\"end"},
      {"separator from a header line", "\"a\" ; \"b\" , \"c\"\r\n" + Row("X", "S", "R"),
       "\"a\" ; \"b\" ; \"c\"\r\n\"X\" ; \"S\" ; \"R\"\r\n"},
      {"no separator ever learned", "\"X\"\"S\"\"R\"\n\"\"\"S\"",
       "\"X\"\"S\"\"R\"\r\n\"\"\"S\"\r\n"},
      {"only quoted values kept",
       "lead\"X\" gap \"S\"\t\"R\" tail\r\n\"\"\t\"S\"\t\"R\"\t\"unclosed\r\n",
       "\"X\" gap \"S\" gap \"R\"\r\n\"\" gap \"S\" gap \"R\"\r\n"},
      {"one-character code", Row("Y", "T1", "R") + Row("Y", "T2", "R") + Row("", "T2", "P"),
       Row("Y", "T1", "R") + Row("Y", "T1", "R") + Row("", "T1", "P")},
      {"codes differing in case give their rows one sub-net",
       Row("X1", "S1", "R") + Row("x1", "S2", "R") + Row("X2", "S2", "R") + Row("", "S2", "P"),
       Row("X1", "S1", "R") + Row("x1", "S1", "R") + Row("X2", "S1", "R") + Row("", "S1", "P")},
      {"sub-nets differing in case join; plain rows are found by their exact sub-net",
       Row("X1", "S1", "R") + Row("X1", "S2", "R") + Row("X2", "s2", "R") + Row("X2", "S3", "R") +
           Row("", "s2", "P") + Row("", "S3", "P") + Row("", "s1", "P"),
       Row("X1", "S1", "R") + Row("X1", "S1", "R") + Row("X2", "S1", "R") + Row("X2", "S1", "R") +
           Row("", "S1", "P") + Row("", "S1", "P") + Row("", "s1", "P")},
      // The name stays one whole token, though a comma splits it in the link list.
      {"a code's first sub-net holding a comma",
       Row("X1", "S,1", "R") + Row("X1", "S2", "R") + Row("", "S2", "P"),
       Row("X1", "S,1", "R") + Row("X1", "S,1", "R") + Row("", "S,1", "P")},
      {"a line over 2047 bytes is one row",
       "\"X1\"\t\"S1\"\t\"R\"" + blanks + "\"X1\"\t\"S2\"\t\"R\"\r\n",
       "\"X1\"\t\"S1\"\t\"R\"\t\"X1\"\t\"S2\"\t\"R\"\r\n"},
  };
  for (const Case& c : cases) {
    Fixture f;
    EXPECT_EQ(f.Join(c.input), c.expected) << c.name;
  }
}

// Rows are read and rewritten whole, the long value in front of the code and
// the sub-net: rows about and beyond 64 KiB, plain and rebuilt.
TEST(JoinCrossReferencesTest, LongRowsAreRewrittenWhole) {
  // A coded row here is the note plus 14 bytes: quotes, two tabs, code, sub-net and CR LF. The
  // lengths 65521, 65522 and 65523 thus give rows of 65535, 65536 and 65537 bytes, just below, at
  // and just above 64 KiB.
  for (std::size_t length : {2047, 65521, 65522, 65523, 70000}) {
    const std::string note(length, 'n');
    auto row = [&note](const std::string& code, const std::string& subnet, const char* gap) {
      return "\"" + note + "\"\t\"" + code + "\"" + gap + "\"" + subnet + "\"\r\n";
    };
    Fixture f({"NOTE", "NX_REF_CODE", "SUBNET"});
    // The last row has a space before its tab and must come back with the tab alone, the separator
    // learned from the first row.
    EXPECT_EQ(
        f.Join(row("X1", "S1", "\t") + row("X1", "S2", "\t") + row("", "S2", "\t") +
               row("", "S2", " \t")),
        row("X1", "S1", "\t") + row("X1", "S1", "\t") + row("", "S1", "\t") + row("", "S1", "\t"))
        << length;
  }
}

TEST(JoinCrossReferencesTest, FailuresLeaveThePinList) {
  struct Case {
    const char* name;
    std::vector<std::string> columns;
    DiskOp failing;
    std::string outcome;
  };
  const std::vector<std::string> good = {"NX_REF_CODE", "SUBNET"};
  // The first two cases would also fail on opening the file, so "no columns" as their outcome
  // shows that the columns are checked before the disk is used.
  const Case cases[] = {
      {"no NX_REF_CODE column", {"SUBNET", "IDENT"}, DiskOp::kOpenRead, "no columns"},
      {"no SUBNET column", {"NX_REF_CODE", "IDENT"}, DiskOp::kOpenRead, "no columns"},
      {"input cannot be opened", good, DiskOp::kOpenRead, "cannot open"},
      {"read fails", good, DiskOp::kRead, "read error"},
  };
  for (const Case& c : cases) {
    Fixture f(c.columns);
    f.disk.fail = [&c](DiskOp op, const std::string&) { return op == c.failing; };
    EXPECT_EQ(f.Join(Row("X", "S1", "R") + Row("X", "S2", "R"), c.outcome), "<none>") << c.name;
    EXPECT_TRUE(f.host.messages.empty()) << c.name;
    if (c.columns != good) {
      EXPECT_EQ(f.disk.operations, 0) << c.name;  // no file touched
    }
  }
}

// Random lists: codes on any line, rows that must be rebuilt, long lines, now
// and then a Ctrl-Z that ends the file, or reads that fail. The codes the
// read noted must join the lines as the copy joins them, or the read fails.
TEST(JoinCrossReferencesTest, NotedCodesJoinRandomListsAsTheCopyDoes) {
  // A fixed seed, so that each run of the test makes the same 300 lists.
  std::mt19937 random(11);
  // Lines with no token and with one, which are copied; the end-of-file mark; a row whose gaps
  // differ from each other; and two rows over 2047 bytes, one of them also beyond 64 KiB. Any of
  // them may come first, and so decide the separator.
  const std::vector<std::string> odd_lines = {
      "H\r\n",
      "\"one\"\r\n",
      "\x1a",
      "\"X1\" ; \"S9\" \"R\"\r\n",
      "\"X2\"\t\"S8\"\t\"R\"" + std::string(2100, ' ') + "\r\n",
      Row("X3", "S7", std::string(70000, 'R'))};
  for (int round = 0; round < 300; ++round) {
    std::string input;
    // The count is drawn once, from 0 to 59, so empty lists come up too. An odd line, even one
    // left out, uses up its turn.
    for (int row = 0, rows = static_cast<int>(random() % 60); row < rows; ++row) {
      if (random() % 10 == 0) {
        const std::string& odd = odd_lines[random() % odd_lines.size()];
        // The Ctrl-Z is let through one time in three, as what follows it no longer counts and
        // most lists should be read to their end.
        if (odd != "\x1a" || random() % 3 == 0) input += odd;
        continue;
      }
      // About two rows in three carry no code. Six codes and twelve sub-nets over up to 59 rows
      // make repeats, and so chains of joined nets, frequent.
      const std::string code =
          random() % 3 ? "" : std::string("X").append(std::to_string(random() % 6));
      input += Row(code, std::string("S").append(std::to_string(random() % 12)), "R");
    }
    SCOPED_TRACE(input);
    const bool reads_fail = random() % 8 == 0;
    Fixture f;
    if (reads_fail) {
      f.disk.fail = [](DiskOp op, const std::string&) { return op == DiskOp::kRead; };
    }
    f.disk.files["/w/pins"] = input;
    // No joined text is asked for here; the outcome is what tells whether the noted codes and the
    // copy agreed.
    const std::string outcome = JoinPinListFile(f.disk, f.profile, "/w/pins");
    EXPECT_EQ(outcome, reads_fail ? "read error" : "joined");
    EXPECT_EQ(f.disk.files["/w/pins"], input);
  }
}

// Codes collected on one sub-net only, in the order of their first rows, as
// their first row wrote them, with its sheet; header rows never count.
TEST(JoinCrossReferencesTest, UnpairedCodesInTheOrderOfTheirFirstRows) {
  struct Row {
    std::string code;
    std::string subnet;
    std::string page;
    bool in_header = false;
  };
  // Quotes the values as the tokens of a line are, since HoldsCode and UnpairedCodes work on
  // quoted tokens. The codes expected below are without quotes.
  auto row = [](std::string code, std::string subnet, std::string page, bool in_header = false) {
    auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    return Row{quoted(code), quoted(subnet), quoted(page), in_header};
  };
  using Codes = std::vector<std::pair<std::string, std::string>>;
  // X5 has S3 and S4 and is paired, so only X9 and X1 are left. x2 and X2 are one code, reported
  // with the spelling and page of its first row, x2 on page 4.
  const struct {
    const char* name;
    std::vector<Row> rows;
    Codes expected;
  } cases[] = {
      {"two alone, in file order",
       {row("X9", "S1", "1"), row("X1", "S2", "2"), row("X5", "S3", "3"), row("X5", "S4", "3")},
       {{"X9", "1"}, {"X1", "2"}}},
      {"the other order", {row("X1", "S2", "2"), row("X9", "S1", "1")}, {{"X1", "2"}, {"X9", "1"}}},
      {"twice on one sub-net is still alone, as first written",
       {row("x2", "S1", "4"), row("X2", "S1", "5")},
       {{"x2", "4"}}},
      {"a header row is no finding",
       {row("H", "S1", "", true), row("X3", "S2", "1")},
       {{"X3", "1"}}},
      {"all paired", {row("X1", "S1", "1"), row("x1", "S2", "2")}, {}},
  };
  for (const auto& c : cases) {
    CodedRows rows;
    for (const Row& r : c.rows) {
      rows.Add({.code = r.code, .subnet = r.subnet, .page = r.page, .in_header = r.in_header});
    }
    Codes found;
    // The JoinedSubnets is a temporary that may be gone once the loop body runs. That is fine
    // because UnpairedCodes returns its vector by value and an UnpairedCode owns its strings.
    for (const UnpairedCode& code : JoinCrossReferences(std::move(rows), "\t").UnpairedCodes()) {
      found.emplace_back(code.code, code.page);
    }
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

// An empty SUBNET is no sub-net: it ties nothing, names no net, and a code
// whose rows carry fewer than two non-empty sub-nets is reported.
TEST(JoinCrossReferencesTest, EmptySubnetsTieNothing) {
  struct Row {
    std::string code;    // empty: a row without a code
    std::string subnet;  // as read
    std::string joined;  // as the join gives it
  };
  // If an empty sub-net counted as one, X6 and X7 would meet in it and their rows would share a
  // name; they must stay S6 and S7. X2 shows that an empty first row does not name the net: S2,
  // the first sub-net that is not empty, does. X5 has S5 and s5, which are one sub-net, so it is
  // still unpaired.
  const struct {
    const char* name;
    std::vector<Row> rows;
    std::vector<std::string> unpaired;
  } cases[] = {
      {"a connector without a sub-net beside pins without one",
       {{"X1", "S1", "S1"}, {"X1", "", "S1"}, {"", "", ""}, {"", "", ""}, {"", "S1", "S1"}},
       {"X1"}},
      {"the code's first row without a sub-net",
       {{"X2", "", "S2"}, {"X2", "S2", "S2"}, {"", "S2", "S2"}},
       {"X2"}},
      {"a coded pin row without a sub-net takes its code's net",
       {{"X3", "S3", "S3"}, {"X3", "S4", "S3"}, {"X3", "", "S3"}, {"", "S4", "S3"}},
       {}},
      {"a code only on rows without a sub-net",
       {{"X4", "", ""}, {"X4", "", ""}, {"", "", ""}},
       {"X4"}},
      {"letter case: one code, one sub-net",
       {{"x5", "", "S5"}, {"X5", "S5", "S5"}, {"X5", "s5", "S5"}, {"", "s5", "S5"}},
       {"x5"}},
      {"a chain through a row without a sub-net is no chain",
       {{"X6", "S6", "S6"}, {"X6", "", "S6"}, {"X7", "", "S7"}, {"X7", "S7", "S7"}},
       {"X6", "X7"}},
  };
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  for (const auto& c : cases) {
    CodedRows coded;
    for (const Row& row : c.rows) {
      // Rows without a code are not noted, as IsCodedRow would leave them out of a real read; they
      // take part only in the lookup below.
      if (!row.code.empty()) {
        // The quoted strings end with this statement, so the call relies on Add keeping the bytes
        // itself.
        coded.Add({.code = quoted(row.code), .subnet = quoted(row.subnet), .page = "\"1\""});
      }
    }
    const JoinedSubnets joined = JoinCrossReferences(std::move(coded), "\t");
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
      const Row& row = c.rows[k];
      // A row with a code is looked up by its code, one without by its sub-net, which is why X1
      // with an empty sub-net becomes S1 while a plain empty one stays empty. No value means the
      // row keeps its own, hence the fallback.
      EXPECT_EQ(joined.Renamed(quoted(row.code), quoted(row.subnet)).value_or(quoted(row.subnet)),
                quoted(row.joined))
          << c.name << ", row " << k;
    }
    std::vector<std::string> unpaired;
    for (const UnpairedCode& code : joined.UnpairedCodes()) unpaired.push_back(code.code);
    EXPECT_EQ(unpaired, c.unpaired) << c.name;
  }
}

// With the picture on, a code without a partner keeps its row's LOC_X and
// LOC_Y, for the picture to show it there; without, only its sheet.
TEST(JoinCrossReferencesTest, UnpairedCodesKeepTheirPlaceForThePicture) {
  using Position = std::optional<std::pair<std::string, std::string>>;
  // Coordinates are kept as a pair or not at all. The token "" has two bytes and counts as whole,
  // so it gives a position of two empty strings. The unclosed "-5 does not end in a quote, so the
  // good LOC_X beside it is dropped too. A row of three tokens does not reach column 3, where
  // LOC_X is.
  const struct {
    const char* name;
    bool picture;
    std::vector<std::string_view> tokens;  // NX_REF_CODE, SUBNET, PAGE, LOC_X, LOC_Y
    std::string page;
    Position position;
  } cases[] = {
      {"picture on",
       true,
       {"\"X1\"", "\"S1\"", "\"2\"", "\"410\"", "\"-5\""},
       "2",
       Position{{"410", "-5"}}},
      {"empty coordinates",
       true,
       {"\"X1\"", "\"S1\"", "\"2\"", "\"\"", "\"\""},
       "2",
       Position{{"", ""}}},
      {"picture off", false, {"\"X1\"", "\"S1\"", "\"2\"", "\"410\"", "\"-5\""}, "2", std::nullopt},
      {"a row without its coordinates", true, {"\"X1\"", "\"S1\"", "\"2\""}, "2", std::nullopt},
      {"an unclosed last token",
       true,
       {"\"X1\"", "\"S1\"", "\"2\"", "\"410\"", "\"-5"},
       "2",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SettingsProfile profile;
    profile.input_columns.names = {"NX_REF_CODE", "SUBNET", "PAGE", "LOC_X", "LOC_Y"};
    profile.input_columns.titles = profile.input_columns.names;
    // Without this check PAGE is not looked up either, and the page would come back empty in each
    // case.
    profile.checks.cross_references = true;
    profile.picture.write = c.picture;
    // Both required columns were just set, so the optional holds a value.
    const CrossReferenceColumns columns = *CrossReferenceColumnsOf(profile);
    const Tokens tokens(c.tokens.begin(), c.tokens.end());
    CodedRows rows;
    AddCodedRow(tokens, columns, false, rows);
    const std::vector<UnpairedCode> codes =
        JoinCrossReferences(std::move(rows), "\t").UnpairedCodes();
    // Stops the test here when the count is wrong, as the lines below read codes[0].
    ASSERT_EQ(codes.size(), 1u) << c.name;
    EXPECT_EQ(codes[0].code, "X1") << c.name;
    EXPECT_EQ(codes[0].page, c.page) << c.name;
    EXPECT_EQ(codes[0].position, c.position) << c.name;
  }
}

// The pre-pass in the whole run: its joins reach the From-To list, or the run
// stops with the pin list whole, joined or not.
struct RunFixture {
  FakeDisk disk;
  FakeHost host;
  // Different wire numbers, so only the joining puts the two pins in one net.
  std::string pin_list =
      "H\r\n\"X\"\t\"S1\"\t\"NXFR\"\t\"W1\"\r\n\"X\"\t\"S2\"\t\"NXTO\"\t\"W2\"\r\n"
      "\"\"\t\"S1\"\t\"P1\"\t\"W1\"\r\n\"\"\t\"S2\"\t\"P2\"\t\"W2\"\r\n";

  explicit RunFixture(const std::string& columns) {
    // Line=H makes the pin list's first line a header line. Output groups 2 and 3 each show IDENT,
    // which is why a wire comes out as its two pin names.
    disk.files["/prog/DEDODERA.kvs"] =
        "[Files]\nWorkFile=FROMTO\nReportFile=FROMTO.LOG\n[Header]\nLine=H\n[Input]\n" + columns +
        "[Output]\nGroup=2\nGroup=3\n[Columns.2]\nColumn=IDENT\n[Columns.3]\nColumn=IDENT\n";
    disk.files["/w/pins"] = pin_list;
    disk.folders.insert("/w");
  }

  int Run() {
    return RunProgram(Services{disk, host, PosixRules()}, "-n /w/pins", {"-n", "/w/pins"});
  }
};

// The pin list's rows carry values for the first four columns only; the other seven are named here
// but absent from the rows.
const std::string kAllColumns =
    "Column=NX_REF_CODE\nColumn=SUBNET\nColumn=IDENT\nColumn=SENBAN\nColumn=PAGE\n"
    "Column=LOC_X\nColumn=LOC_Y\nColumn=SYMHANDLE\nColumn=PINNO\nColumn=BRANCHNO\n"
    "Column=BRANCHINDEX\n";

TEST(JoinCrossReferencesRunTest, JoinedPinListFeedsTheLaterStages) {
  RunFixture f(kAllColumns);
  EXPECT_EQ(f.Run(), 0);
  // P2's sub-net S2 was joined to S1, so the two pins make one wire.
  EXPECT_EQ(f.disk.files["/w/pins"], "H\r\n\"P1\"\t\"P2\"\t\r\n");
  EXPECT_EQ(f.disk.files.count("/w/pins.cnv"), 0u);
}

// A run that stops before the pin table leaves the pin list as it was:
// without both columns, when the pin list cannot be read through, and after
// the pre-pass (a list of connector rows only).
TEST(JoinCrossReferencesRunTest, StopsWithThePinListAsItWas) {
  // The fixture's list without its P1 and P2 rows, so the join succeeds but no pin is left to
  // wire.
  const std::string connectors_only =
      "H\r\n\"X\"\t\"S1\"\t\"NXFR\"\t\"W1\"\r\n\"X\"\t\"S2\"\t\"NXTO\"\t\"W2\"\r\n";
  struct Case {
    const char* name;
    std::string columns;
    std::string pin_list;  // empty: the fixture's
    DiskOp failing;
    std::vector<std::string> messages;
  };
  // kRemove stands for no failure at all, as the hook below never fails that operation. The first
  // case would also fail on opening the pin list, so its message shows that the missing column is
  // noticed first.
  const Case cases[] = {
      {"no SUBNET column",
       "Column=NX_REF_CODE\nColumn=IDENT\n",
       "",
       DiskOp::kOpenRead,
       {FillMessage(kMissingRequiredColumn, {"DEDODERA", "SUBNET"})}},
      {"pin list cannot be read",
       kAllColumns,
       "",
       DiskOp::kRead,
       {FillMessage(kFileUnreadable, {"/w/pins"})}},
      {"no valid data after the join",
       kAllColumns,
       connectors_only,
       DiskOp::kRemove,
       {std::string(kNoValidData)}},
  };
  for (const Case& c : cases) {
    RunFixture f(c.columns);
    // Sets the file and the text it is compared with afterwards together, so that the two cannot
    // differ from the start.
    if (!c.pin_list.empty()) f.pin_list = f.disk.files["/w/pins"] = c.pin_list;
    f.disk.fail = [&](DiskOp op, const std::string& path) {
      // Tied to the pin list's path, so that the settings file can still be opened and read.
      return op == c.failing && path == "/w/pins" && op != DiskOp::kRemove;
    };
    EXPECT_EQ(f.Run(), 1) << c.name;
    EXPECT_EQ(f.disk.files["/w/pins"], f.pin_list) << c.name;
    EXPECT_EQ(f.disk.files.count("/w/pins.cnv"), 0u) << c.name;
    EXPECT_EQ(f.host.messages, c.messages) << c.name;
  }
}

}  // namespace
