/*
 * Checks From-To lists as whole texts, written to a fake disk and read back. A test fills the
 * fixture's lines and pins and sets up the profile; Write then builds the ordered table and writes
 * it three times: in stretches of the default size, net by net, and with all pin hashes made
 * equal. WriteTable does one such write and checks the line ends and whether the list was
 * completed. The number cell is tested on its own at the end, without the fixture.
 */
#include "output/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "ordering/ordered_table_test_support.h"
#include "pins/column_map.h"
#include "pins/pin_test_support.h"
#include "platform/disk_fake.h"
#include "platform/host_fake.h"

namespace {

const std::string kWork = "/in/FROMTO.tmp";
const std::string kReport = "/in/FROMTO.LOG";

// A pin-list line of the default input columns.
std::string PinLine(const std::string& wire, const std::string& subnet, const std::string& symbol,
                    const std::string& pin) {
  // Twelve values: the wire is the first, the sub-net the third, the pin the seventh and the
  // symbol the last. The others are fillers that the default list does not show.
  std::vector<std::string> values = {wire, "1", subnet, "10", "20", "H",
                                     pin,  "",  "",     "",   "",   symbol};
  std::string line;
  for (const std::string& value : values) line += "\"" + value + "\"\t";
  // Tabs stand between the values only, so the one after the last value goes.
  line.pop_back();
  return line + "\n";
}

class WriteFromToListTest : public ::testing::Test {
 protected:
  WriteFromToListTest() { profile = MakeDefaultProfile(); }

  // Adds a pin-list line; returns its index.
  std::size_t AddLine(const std::string& line) {
    // The index stays good until a test clears `lines`, which it must do together with `pins`.
    lines.push_back(line);
    return lines.size() - 1;
  }
  // A pin whose shown values are the line's, as loading keeps those of a
  // line it copies as it is; its SUBNET, SYMHANDLE and PINNO, which find the
  // nets and pins, are the table's own and may differ from the line's.
  void AddPin(std::size_t line, std::string_view subnet, std::string_view symhandle = "",
              std::string_view pinno = "") {
    pins.push_back({line, std::string(subnet), std::string(symhandle), std::string(pinno)});
  }
  void AddPin(const std::string& wire, const std::string& subnet, const std::string& symbol,
              const std::string& pin) {
    // SYMHANDLE and PINNO stay empty, so pins added this way are never taken for one pin, even
    // when their lines are the same.
    AddPin(AddLine(PinLine(wire, subnet, symbol, pin)), subnet);
  }

  PinTable MakeTable(const KeptColumns& kept_columns) const {
    PinTable table;
    // Records follow the order of `pins`, not that of `lines`, so a test sets the table's order by
    // the order in which it adds pins.
    for (const PinSpec& pin : pins) {
      RowValues values;
      // Without its line end, or an unclosed last value would take the LF in.
      SplitRowValues(StripLineEnd(lines[pin.line]), kept_columns.needed, values);
      std::vector<std::string> cells;
      // The cells must come in the order of `shown`, since the writer finds a shown value again by
      // the same KeptColumns.
      for (int column : kept_columns.shown) cells.emplace_back(values[column]);
      AddPinRow(table, {.subnet = pin.subnet,
                        .symhandle = pin.symhandle,
                        .pinno = pin.pinno,
                        .cells = cells,
                        .shown = ShownCells::kAllInCells});
    }
    return table;
  }

  // Writes the list and returns the work file as text (CR LF read back as
  // LF). Nets are found by the SUBNET ranks the ordering keeps, not by the
  // texts, and pins told apart by the pin hashes it keeps: hashes that agree
  // where the pins differ change nothing. Written net by net, every other
  // net on a second thread, a complete list comes out the same.
  std::string Write(bool expect_complete = true) {
    // Worked out anew at each call, so a test may change the profile between writes. WriteTable
    // reads the members `layout` and `kept`, so they are set before it runs.
    const RunColumns columns = *PrepareColumns(profile);
    layout = columns.layout;
    kept = columns.kept;
    OrderedTable table = InLineOrder(MakeTable(kept));
    const std::string whole = WriteTable(table, expect_complete);
    // With stretches of one place, a new stretch starts at each net.
    const std::string net_by_net = WriteTable(table, expect_complete, 1);
    // After a failure the text left on the disk is not compared, only that the list was reported
    // incomplete.
    if (expect_complete) {
      EXPECT_EQ(net_by_net, whole);
    }
    // This spoils the hashes of the table itself, so it comes after the other two writes.
    std::fill(table.pin_hashes.begin(), table.pin_hashes.end(), 7u);
    const std::string colliding = WriteTable(table, expect_complete);
    if (expect_complete) {
      EXPECT_EQ(colliding, whole);
    }
    return whole;
  }

  std::string WriteTable(const OrderedTable& table, bool expect_complete,
                         std::size_t stretch_places = kStretchPlaces) {
    std::unique_ptr<TextWriter> out = OpenTextWriter(disk, kWork, WriteMode::kTruncate);
    bool complete = false;
    // No writer means that the file could not be opened, and `complete` stays false.
    if (out) {
      wires = WriteFromToList(*out, profile, table, layout, kept, stretch_places);
      // A failed write need not show before this call, so its result decides whether the list is
      // complete, and the file is read only after it.
      complete = out->Finish(/*sync=*/true);
    }
    EXPECT_EQ(complete, expect_complete);
    std::string text = disk.files[kWork];
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Drops a CR only right before an LF; a CR anywhere else stays in the text and shows up in
      // the comparison.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      lf += text[i];
    }
    EXPECT_EQ(OnDisk(lf), text);  // every line end on disk is CR LF
    return lf;
  }

  struct PinSpec {
    // Index into `lines`, from which the shown values come; the texts below are what nets and pins
    // are found by.
    std::size_t line;
    std::string subnet, symhandle, pinno;
  };

  FakeDisk disk;
  FakeHost host;
  SettingsProfile profile;
  std::vector<std::string> lines;
  std::vector<PinSpec> pins;
  ColumnLayout layout;
  KeptColumns kept;
  // The row count of the latest write; a file that cannot be opened leaves it as it was.
  std::int64_t wires = 0;
};

// What the default profile puts before the wire rows, with LF line ends as Write returns them.
const std::string kTitle =
    "FROM-TO LIST\n\"No\"\t\"Wire\"\t\"From\"\t\"From pin\"\t\"To\"\t\"To pin\"\t\n";

// Nets of 1, 3 and 2 pins give 0 + 2 + 1 = 3 rows, numbered on across the nets. A row shows the
// wire of its from-pin, so W4 and W6, each last in its net, do not appear.
TEST_F(WriteFromToListTest, WiresJoinNeighboursOfOneNetOnly) {
  AddPin("W1", "S1", "A", "1");  // a net of one pin
  AddPin("W2", "S2", "B", "1");
  AddPin("W3", "S2", "C", "2");
  AddPin("W4", "S2", "D", "3");
  AddPin("W5", "S3", "E", "1");
  AddPin("W6", "S3", "F", "2");
  EXPECT_EQ(Write(), kTitle +
                         "\"0001\"\t\"W2\"\t\"B\"\t\"1\"\t\"C\"\t\"2\"\t\n"
                         "\"0002\"\t\"W3\"\t\"C\"\t\"2\"\t\"D\"\t\"3\"\t\n"
                         "\"0003\"\t\"W5\"\t\"E\"\t\"1\"\t\"F\"\t\"2\"\t\n");
  EXPECT_EQ(wires, 3);
}

TEST_F(WriteFromToListTest, ShowsEachPinInTableOrder) {
  std::size_t a = AddLine(PinLine("W1", "S1", "A", "1"));
  std::size_t b = AddLine(PinLine("W2", "S9", "B", "1"));
  std::size_t c = AddLine(PinLine("W3", "S1", "C", "1"));
  // The lines were added as a, b, c but the pins as c, a, b, and the rows follow the pins. Line b
  // names S9 and is still joined to the net.
  AddPin(c, "S1");
  AddPin(a, "S1");
  AddPin(b, "S1");  // the table's SUBNET counts, not the line's
  EXPECT_EQ(Write(), kTitle +
                         "\"0001\"\t\"W3\"\t\"C\"\t\"1\"\t\"A\"\t\"1\"\t\n"
                         "\"0002\"\t\"W1\"\t\"A\"\t\"1\"\t\"B\"\t\"1\"\t\n");
}

// Many nets, their pins far apart in the list, written in many stretches,
// and a pin that two records share.
TEST_F(WriteFromToListTest, ManyNetsOfPinsFarApart) {
  // Net n has the lines n, n + 1000 and n + 2000, added from the last to the first. The 3001 pins
  // fit in one default stretch, while the net by net write cuts them into 1000.
  constexpr int kNets = 1000;
  std::vector<std::size_t> offsets;
  for (int i = 0; i < 3 * kNets; ++i) {
    const std::string n = std::to_string(i);
    offsets.push_back(
        AddLine(PinLine("W" + n, std::string("S").append(std::to_string(i % kNets)), "P" + n, n)));
  }
  std::string expected = kTitle;
  int counter = 0;
  auto row = [&](int from, int to) {
    std::string number = std::to_string(++counter);
    // The size is compared first, as the unsigned difference would wrap for a number of more than
    // four digits.
    number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
    const std::string a = std::to_string(from);
    const std::string b = std::to_string(to);
    expected += "\"" + number + "\"\t\"W" + a + "\"\t\"P" + a + "\"\t\"" + a + "\"\t\"P" + b +
                "\"\t\"" + b + "\"\t\n";
  };
  for (int net = 0; net < kNets; ++net) {
    const std::string subnet = std::string("S").append(std::to_string(net));
    const int last = net + 2 * kNets;
    AddPin(offsets[last], subnet);
    AddPin(offsets[net + kNets], subnet);
    AddPin(offsets[net], subnet);
    row(last, net + kNets);
    row(net + kNets, net);
    // One net gets a fourth pin from a line it already has. With an empty SYMHANDLE this is not a
    // repeated pin, so it makes a row from the line to itself, and the numbers of all later nets
    // move up by one.
    if (net == 7) {
      AddPin(offsets[net], subnet);  // the same line again
      row(net, net);
    }
  }
  EXPECT_EQ(Write(), expected);
}

// Which neighbours get a row: pins of one net that are two pins. Rows are
// numbered by the rows written.
TEST_F(WriteFromToListTest, RowsJoinTwoPinsOfOneNet) {
  struct Pin {
    std::string subnet, symhandle, pinno;
  };
  // Where a pin repeats, the row to it comes from its first record and the row onwards from its
  // last: K1, X1, X1, M1 gives 0 to 1 and 2 to 3. A blank after a PINNO or another case in a
  // SYMHANDLE makes a different pin.
  const struct {
    const char* name;
    std::vector<Pin> pins;
    std::vector<std::pair<int, int>> rows;  // from and to, indexes into pins
  } cases[] = {
      {"pins without a sub-net are in no net", {{"", "H1", "1"}, {"", "H2", "2"}}, {}},
      {"a pin without a sub-net starts a new series",
       {{"S1", "H1", "1"}, {"", "H2", "2"}, {"S1", "H3", "3"}, {"S1", "H4", "4"}},
       {{2, 3}}},
      {"sub-nets compare with case counting", {{"s1", "H1", "1"}, {"S1", "H2", "2"}}, {}},
      {"one pin twice: K1-X1, X1-M1",
       {{"S1", "K1", "13"}, {"S1", "X1", "3"}, {"S1", "X1", "3"}, {"S1", "M1", "U"}},
       {{0, 1}, {2, 3}}},
      {"one pin three times",
       {{"S1", "K1", "13"},
        {"S1", "X1", "3"},
        {"S1", "X1", "3"},
        {"S1", "X1", "3"},
        {"S1", "M1", "U"}},
       {{0, 1}, {3, 4}}},
      {"rows after a pin twice go on counting",
       {{"S1", "X1", "3"}, {"S1", "X1", "3"}, {"S2", "A", "1"}, {"S2", "B", "1"}},
       {{2, 3}}},
      {"without a SYMHANDLE no two pins are one", {{"S1", "", "1"}, {"S1", "", "1"}}, {{0, 1}}},
      {"pins of one symbol", {{"S1", "X1", "3"}, {"S1", "X1", "4"}}, {{0, 1}}},
      {"byte for byte",
       {{"S1", "X1", "3"}, {"S1", "X1", "3 "}, {"S1", "x1", "3 "}, {"S1", "X1", "3"}},
       {{0, 1}, {1, 2}, {2, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    pins.clear();
    for (std::size_t i = 0; i < c.pins.size(); ++i) {
      const std::string n = std::to_string(i);
      // The shown wire, symbol and pin carry the pin's index, not its SYMHANDLE and PINNO, so a
      // row tells which of two equal records it was made from.
      AddPin(AddLine(PinLine("W" + n, c.pins[i].subnet, "P" + n, n)), c.pins[i].subnet,
             c.pins[i].symhandle, c.pins[i].pinno);
    }
    std::string expected = kTitle;
    int number = 0;
    for (const auto& [from, to] : c.rows) {
      const std::string a = std::to_string(from);
      const std::string b = std::to_string(to);
      // Three fixed zeros do, as no case has more than nine rows.
      expected += "\"000" + std::to_string(++number) + "\"\t\"W" + a + "\"\t\"P" + a + "\"\t\"" +
                  a + "\"\t\"P" + b + "\"\t\"" + b + "\"\t\n";
    }
    EXPECT_EQ(Write(), expected);
    EXPECT_EQ(wires > 0, !c.rows.empty());
  }
}

TEST_F(WriteFromToListTest, GroupsOfKindThreeTakeTheToPin) {
  OutputSection& output = profile.output;
  // Gives kind 5 one column, the wire's, under the title W. Kind 5 takes the from-pin's values, as
  // its W1 in the first case shows.
  output.group_columns[5] = MakeColumnList({"SENBAN"}, {"W"});
  // Of the kinds used here, 3 shows the to-pin C 2 and 2 the from-pin B 1. A kind may stand in
  // several groups and is then written again, and the groups come out in the order of `kinds`.
  const struct {
    std::array<int, kGroupCount> kinds;
    std::string expected;
  } cases[] = {
      {{3, 5, 3, 0}, "\"0001\"\t\"C\"\t\"2\"\t\"W1\"\t\"C\"\t\"2\"\t\n"},
      {{2, 1, 5, 2}, "\"0001\"\t\"B\"\t\"1\"\t\"W1\"\t\"W1\"\t\"B\"\t\"1\"\t\n"},
      {{0, 4, 99, 0}, "\"0001\"\t\n"},  // kinds without columns write nothing
  };
  AddPin("W1", "S1", "B", "1");
  AddPin("W2", "S1", "C", "2");
  profile.header.has_title_row = false;
  for (const auto& c : cases) {
    // `output` refers to the fixture's own profile, so the next Write sees the new kinds.
    output.group_kinds = c.kinds;
    EXPECT_EQ(Write(), "FROM-TO LIST\n" + c.expected);
  }
}

TEST_F(WriteFromToListTest, AColumnMissingFromTheInputIsEmpty) {
  OutputSection& output = profile.output;
  // Column names are matched with case, so "symbol" is as unknown as "NONE"; both keep their
  // titles and an empty cell. Only "SYMBOL" finds the from-pin's B.
  output.group_columns[1] = MakeColumnList({"symbol", "NONE", "SYMBOL"});
  output.group_kinds = {1, 0, 0, 0};
  profile.header.lines.clear();
  AddPin("W1", "S1", "B", "1");
  AddPin("W2", "S1", "C", "2");
  EXPECT_EQ(Write(),
            "\"No\"\t\"symbol\"\t\"NONE\"\t\"SYMBOL\"\t\n"
            "\"0001\"\t\"\"\t\"\"\t\"B\"\t\n");
}

TEST_F(WriteFromToListTest, HeaderAndTitleRowFollowTheProfile) {
  // An empty header line is still written as a line, and a tab at a line's end is kept. Without
  // numbering, both the "No" title and the number cells go. With neither header lines nor a title
  // row the list starts at its first wire row.
  const struct {
    std::vector<std::string> lines;
    bool title;
    bool numbered;
    std::string expected;
  } cases[] = {
      {{"L1", "", "L 3\t"},
       true,
       false,
       "L1\n\nL 3\t\n\"Wire\"\t\"From\"\t\"From pin\"\t\"To\"\t\"To pin\"\t\n"
       "\"W1\"\t\"B\"\t\"1\"\t\"C\"\t\"2\"\t\n"},
      {{}, false, true, "\"0001\"\t\"W1\"\t\"B\"\t\"1\"\t\"C\"\t\"2\"\t\n"},
  };
  AddPin("W1", "S1", "B", "1");
  AddPin("W2", "S1", "C", "2");
  for (const auto& c : cases) {
    profile.header.lines = c.lines;
    profile.header.has_title_row = c.title;
    profile.output.is_numbered = c.numbered;
    EXPECT_EQ(Write(), c.expected);
  }
}

TEST_F(WriteFromToListTest, NoWireGivesTheHeaderPartOnly) {
  AddPin("W1", "S1", "A", "1");
  AddPin("W2", "S2", "B", "1");
  // The work file has text from before, which must be gone and not merely written over at its
  // start.
  disk.files[kWork] = "old";
  EXPECT_EQ(Write(), kTitle);
  EXPECT_EQ(wires, 0);
}

// Shown values are whole, long ones (their lengths kept in 8 or 32 bits) as well as
// values after them; an unclosed value ends at the line's end, without it.
TEST_F(WriteFromToListTest, ShownValuesAreWholeAndAnUnclosedOneEndsAtTheLineEnd) {
  profile.header.lines.clear();
  profile.header.has_title_row = false;
  // The to-pin's symbol and pin come first, then the from-pin's, so line b is read once in each
  // role.
  profile.output.group_kinds = {3, 2, 0, 0};
  // The lengths lie on both sides of what 8 bits hold, and 70000 is past 16 bits. The row with
  // 70000 characters is also longer than a whole 64 KiB batch.
  for (std::size_t length : {254, 255, 2100, 70000}) {
    SCOPED_TRACE(length);
    lines.clear();
    pins.clear();
    const std::string long_symbol(length, 'x');
    std::size_t a = AddLine(PinLine("W1", "S1", long_symbol, "1"));
    // This line stops after seven values, the last without its closing quote. The missing symbol
    // is shown empty, and the pin is "open" without the LF.
    std::size_t b = AddLine("\"W2\"\t\"1\"\t\"S1\"\t\"\"\t\"\"\t\"\"\t\"open\n");
    std::size_t c = AddLine(PinLine("W3", "S1", "C", "3"));
    AddPin(a, "S1");
    AddPin(b, "S1");
    AddPin(c, "S1");
    EXPECT_EQ(Write(), "\"0001\"\t\"\"\t\"open\"\t\"" + long_symbol +
                           "\"\t\"1\"\t\n\"0002\"\t\"C\"\t\"3\"\t\"\"\t\"open\"\t\n");
  }
}

TEST_F(WriteFromToListTest, EveryFailureMakesTheListIncomplete) {
  const struct {
    DiskOp op;
    std::string path;
  } cases[] = {
      {DiskOp::kOpenWrite, kWork},
      {DiskOp::kWrite, kWork},
      {DiskOp::kSync, kWork},
      {DiskOp::kClose, kWork},
  };
  AddPin("W1", "S1", "A", "1");
  AddPin("W2", "S1", "B", "2");
  for (const auto& c : cases) {
    // Fails one kind of disk operation on the work file at a time; the next case replaces the
    // function.
    disk.fail = [&](DiskOp op, const std::string& path) { return op == c.op && path == c.path; };
    // The returned text is not used: the check is in WriteTable, which expects each of the three
    // writes to be incomplete.
    Write(/*expect_complete=*/false);
    EXPECT_TRUE(host.messages.empty());
  }
}

TEST(NumberCellTest, FillsWithZerosOnlyWhenTheNumberFits) {
  // Puts the zeros before the digits, as WriteWireRow does when it fills the number cell.
  const auto text = [](std::int64_t first, std::int64_t width, std::int64_t counter) {
    const NumberCell number = NumberCellOf(first, width, counter);
    return std::string(number.zeros, '0') + std::string(number.digits.data(), number.length);
  };
  // The limits of 32 bits show that the sum is made in 64: kMax + 1 is 2147483648. kMin takes 11
  // characters with its sign, so a width of 12 adds one zero.
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    std::int64_t first, width, counter;
    std::string text;
  } cases[] = {
      {1, 4, 0, "0001"},
      {1, 4, 9998, "9999"},
      {1, 4, 9999, "10000"},
      {0, 0, 0, "0"},
      {0, 0, 12, "12"},
      {12, 3, 0, "012"},
      {-5, 4, 0, "00-5"},  // zeros in front of the whole text, sign included
      {-5, 2, 0, "-5"},
      {-50, 2, 0, "-50"},
      {-1, 4, 3, "0002"},
      {kMax, 0, 1, "2147483648"},  // no wrap past the 32-bit range
      {kMin, 12, 0, "0-2147483648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(c.first, c.width, c.counter), c.text)
        << c.first << " " << c.width << " " << c.counter;
  }
  // The zeros are kept as a count, so a width far beyond the 24 characters of `digits` works.
  EXPECT_EQ(text(7, 5000, 0), std::string(4999, '0') + "7");
  // The longest 64-bit number, 20 characters with its sign, fits into `digits`.
  EXPECT_EQ(text(std::numeric_limits<std::int64_t>::min(), 0, 0), "-9223372036854775808");
}

}  // namespace
