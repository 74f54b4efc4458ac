/*
 * Tests how the picture page is made from small pin tables built in memory. Helpers turn a list of
 * pins into an ordered table and a PictureSource; the tests pass both to MakePageData and check
 * its fields, or hand the result on to RenderPicture and search the HTML. Wires, findings and
 * labels are checked by place, so these tests rest on the pins keeping the order in which they are
 * listed. The last test needs no table: it checks which input columns LabelColumnsOf picks for a
 * profile's output groups.
 */
#include "picture/picture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ordering/ordered_table_test_support.h"
#include "pins/pin_test_support.h"

using enum RequiredColumn;

namespace {

// A pin of the finished table, in its place; SYMBOL labels it.
struct Pin {
  std::string subnet, page, x, y, handle = "", pinno = "1", senban = "", symbol = "";
};

constexpr int kSymbolColumn = 11;

// The single column in in_cells answers to the single cell TableOf gives each row, so the two have
// to change together.
KeptColumns SymbolInCells() {
  KeptColumns kept;
  kept.shown = {kSymbolColumn};
  kept.shown_required = {-1};
  kept.in_cells = {kSymbolColumn};
  kept.symbol = kSymbolColumn;
  return kept;
}

// A pin's index in `pins` becomes its place in the ordered table, which lets a case write its
// wires and findings as indexes into its own pin list.
OrderedTable TableOf(const std::vector<Pin>& pins) {
  PinTable table;
  for (const Pin& pin : pins) {
    AddPinRow(table, {.senban = pin.senban,
                      .page = pin.page,
                      .subnet = pin.subnet,
                      .x = pin.x,
                      .y = pin.y,
                      .symhandle = pin.handle,
                      .pinno = pin.pinno,
                      .cells = {pin.symbol}});
  }
  return InLineOrder(std::move(table));
}

PictureSource Named(const std::string& list_name, const std::string& time,
                    const std::string& version) {
  PictureSource source;
  source.list_name = list_name;
  source.time = time;
  source.version = version;
  return source;
}

// Cuts a comma-separated column such as pin_x: "12,7" gives {"12", "7"}. An empty text gives no
// entry, rather than one empty entry, so an empty table compares equal to an empty list.
std::vector<std::string> Split(const std::string& numbers) {
  std::vector<std::string> split;
  std::size_t begin = 0;
  while (begin < numbers.size()) {
    std::size_t end = numbers.find(',', begin);
    if (end == std::string::npos) end = numbers.size();
    split.push_back(numbers.substr(begin, end - begin));
    begin = end + 1;
  }
  return split;
}

// Mirrors PageSheet with an equality and a printer, so that whole lists of sheets, their order
// included, compare in one expectation.
struct Sheet {
  std::string name;
  std::uint32_t pins = 0, wires = 0, stubs = 0, findings = 0;
  bool operator==(const Sheet&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Sheet's namespace. A
// mismatch then reads as "10: 2 0 1 0": pins, wires, stubs, findings.
void PrintTo(const Sheet& s, std::ostream* out) {
  *out << s.name << ": " << s.pins << " " << s.wires << " " << s.stubs << " " << s.findings;
}

// A result left out of a case still states an expectation, that the list is empty;
// finding_positions alone is compared only where a case fills it.
struct DataCase {
  const char* name;
  std::vector<Pin> pins{};
  std::vector<PictureFinding> findings{};
  std::vector<Sheet> sheets{};
  // Compared as texts, so that "-0" and "0" differ.
  std::vector<std::string> xs{}, ys{};  // as the page reads them
  std::vector<std::pair<std::uint32_t, std::uint32_t>> wires{};
  std::vector<std::uint32_t> unplaced{};
  std::vector<std::pair<std::uint32_t, std::int64_t>> finding_places{};  // sheet, place
  std::vector<std::string> finding_positions{};  // "x y" of each; "" for none
};

TEST(MakePageDataTest, WhatThePageIsMadeFrom) {
  // Two cases traced. With pages 10, 2, 2 in net N, sheet 2 comes first by natural order; the wire
  // 0 to 1 crosses sheets and counts as a stub on both, the wire 1 to 2 lies within sheet 2, and
  // net M starts anew at place 3, so no wire leads there. With findings, F1 at place 2 takes the
  // sheet of that pin, "3", though its own page is empty; F2 brings in sheet "7", which has no
  // pins, as index 2.
  const DataCase cases[] = {
      {.name = "coordinates as the ordering reads them",
       .pins = {{.subnet = "N", .page = "1", .x = "12", .y = "-3.5"},
                {.subnet = "N", .page = "1", .x = " 7", .y = "+2"},
                {.subnet = "N", .page = "1", .x = ".5", .y = "5."},
                {.subnet = "N", .page = "1", .x = "007", .y = "1e2"},
                {.subnet = "N", .page = "1", .x = "12mm", .y = "-0"}},
       .sheets = {{.name = "1", .pins = 5, .wires = 4}},
       .xs = {"12", "7", "0.5", "7", "12"},
       .ys = {"-3.5", "2", "5", "100", "-0"},
       .wires = {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
      {.name = "pins without a number, and beyond the double range, at 0 and listed",
       .pins = {{.subnet = "N", .page = "1", .x = "abc", .y = "5"},
                {.subnet = "N", .page = "1", .x = "1", .y = ""},
                {.subnet = "N", .page = "1", .x = "1e999", .y = "2"},
                {.subnet = "N", .page = "1", .x = "3", .y = "4"}},
       .sheets = {{.name = "1", .pins = 4, .wires = 3}},
       .xs = {"0", "1", "0", "3"},
       .ys = {"5", "0", "2", "4"},
       .wires = {{0, 1}, {1, 2}, {2, 3}},
       .unplaced = {0, 1, 2}},
      {.name = "sheets in natural order, wires across sheets counted on both",
       .pins = {{.subnet = "N", .page = "10", .x = "1", .y = "1"},
                {.subnet = "N", .page = "2", .x = "1", .y = "1"},
                {.subnet = "N", .page = "2", .x = "2", .y = "1"},
                {.subnet = "M", .page = "10", .x = "5", .y = "5"}},
       .sheets = {{.name = "2", .pins = 2, .wires = 1, .stubs = 1},
                  {.name = "10", .pins = 2, .stubs = 1}},
       .xs = {"1", "1", "2", "5"},
       .ys = {"1", "1", "1", "5"},
       .wires = {{0, 1}, {1, 2}}},
      {.name = "nets apart, one pin twice, pins without a sub-net: wires as the list has them",
       .pins = {{.subnet = "A", .page = "1", .x = "0", .y = "0", .handle = "H1"},
                {.subnet = "A", .page = "1", .x = "0", .y = "0", .handle = "H1"},
                {.subnet = "A", .page = "1", .x = "1", .y = "0", .handle = "H2"},
                {.subnet = "B", .page = "1", .x = "2", .y = "0", .handle = "H3"},
                {.subnet = "", .page = "1", .x = "3", .y = "0", .handle = "H4"},
                {.subnet = "", .page = "1", .x = "4", .y = "0", .handle = "H5"}},
       .sheets = {{.name = "1", .pins = 6, .wires = 1}},
       .xs = {"0", "0", "1", "2", "3", "4"},
       .ys = {"0", "0", "0", "0", "0", "0"},
       .wires = {{1, 2}}},
      {.name = "findings at their pins, and a code's on the sheet it names",
       .pins = {{.subnet = "N", .page = "1", .x = "1", .y = "1"},
                {.subnet = "N", .page = "1", .x = "2", .y = "2"},
                {.subnet = "M", .page = "3", .x = "9", .y = "9"}},
       .findings = {{.text = "F1\n", .place = 2, .page = ""},
                    {.text = "F2", .place = kNoPlace, .page = "7"},
                    {.text = "F3", .place = kNoPlace, .page = "1"}},
       .sheets = {{.name = "1", .pins = 2, .wires = 1, .findings = 1},
                  {.name = "3", .pins = 1, .findings = 1},
                  {.name = "7", .findings = 1}},
       .xs = {"1", "2", "9"},
       .ys = {"1", "2", "9"},
       .wires = {{0, 1}},
       .finding_places = {{1, 2}, {2, -1}, {0, -1}},
       .finding_positions = {"", "", ""}},
      {.name = "a code's finding where its row stands, if its texts hold numbers",
       .pins = {{.subnet = "N", .page = "1", .x = "1", .y = "1"}},
       .findings = {{.text = "F1", .place = kNoPlace, .page = "1", .position = {{"410", "-2.5"}}},
                    {.text = "F2", .place = kNoPlace, .page = "1", .position = {{"x", "5"}}},
                    {.text = "F3", .place = kNoPlace, .page = "1", .position = {{" 7", "1e1"}}}},
       .sheets = {{.name = "1", .pins = 1, .findings = 3}},
       .xs = {"1"},
       .ys = {"1"},
       .finding_places = {{0, -1}, {0, -1}, {0, -1}},
       .finding_positions = {"410 -2.5", "", "7 10"}},
      {.name = "an empty table"},
  };
  for (const DataCase& c : cases) {
    // Has to outlive `data`, whose label texts, wire numbers and other views point into the
    // table's texts.
    const OrderedTable table = TableOf(c.pins);
    const KeptColumns kept = SymbolInCells();
    PictureSource source = Named("pins.txt", "2027-01-02 03:04:05", "1.2.3");
    source.label_columns = {kSymbolColumn};
    source.label_titles = {"From"};
    source.findings = c.findings;
    const PageData data = MakePageData(table, kept, source);
    std::vector<Sheet> sheets;
    for (const PageSheet& s : data.sheets) {
      sheets.push_back({s.name, s.pins, s.wires, s.stubs, s.findings});
    }
    EXPECT_EQ(sheets, c.sheets) << c.name;
    EXPECT_EQ(Split(data.pin_x), c.xs) << c.name;
    EXPECT_EQ(Split(data.pin_y), c.ys) << c.name;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> wires;
    // The page data keeps only the to-pin's place, the from-pin being the place before it. A 0
    // here would wrap to the largest unsigned value, so the first place must not end a wire.
    for (const std::uint32_t to : data.wire_to) wires.emplace_back(to - 1, to);
    EXPECT_EQ(wires, c.wires) << c.name;
    std::vector<std::uint32_t> unplaced;
    for (const PageUnplaced& pin : data.unplaced) unplaced.push_back(pin.place);
    EXPECT_EQ(unplaced, c.unplaced) << c.name;
    std::vector<std::pair<std::uint32_t, std::int64_t>> places;
    for (const PageFinding& finding : data.findings) {
      places.emplace_back(finding.sheet, finding.place);
      EXPECT_EQ(finding.text.find('\n'), std::string::npos) << c.name;
    }
    EXPECT_EQ(places, c.finding_places) << c.name;
    if (!c.finding_positions.empty()) {
      std::vector<std::string> positions;
      for (const PageFinding& finding : data.findings) {
        // An empty x stands for no position at all: the texts {"x", "5"} are expected to give ""
        // although the second is a number.
        positions.push_back(finding.x.empty() ? "" : finding.x + " " + finding.y);
      }
      EXPECT_EQ(positions, c.finding_positions) << c.name;
    }
  }
}

// Labels, wire numbers and sheets are Shift-JIS in the list, UTF-8 in the
// page; a byte that is no character becomes U+FFFD.
TEST(MakePageDataTest, TextsInUtf8) {
  // The second byte of a Shift-JIS pair may look like ASCII, as the V and the backslash do here,
  // so a conversion that went byte by byte would leave them standing as letters of their own.
  const OrderedTable table = TableOf(
      {{.subnet = "N",
        .page = "\x83V",
        .x = "1",
        .y = "1",
        .handle = "H1",
        .senban = "W\x82\xa0",
        .symbol = "K\x80"},
       {.subnet = "N", .page = "\x83V", .x = "2", .y = "1", .handle = "H2", .symbol = "\x95\\"}});
  const KeptColumns kept = SymbolInCells();
  PictureSource source = Named("\x83p.txt", "t", "v");
  source.label_columns = {kSymbolColumn};
  const PageData data = MakePageData(table, kept, source);
  EXPECT_EQ(data.name, "パ.txt");
  ASSERT_EQ(data.sheets.size(), 1u);
  EXPECT_EQ(data.sheets[0].name, "シ");
  // Labels stay as the list has them, for the page to decode: the texts,
  // LF between them, in base 64 ("", "K\x80", "\x95\\").
  ASSERT_EQ(data.labels.size(), 1u);
  const PageLabelColumn& symbols = data.labels[0];
  EXPECT_EQ(symbols.texts[symbols.ids[0]], "K\x80");
  EXPECT_EQ(symbols.texts[symbols.ids[1]], "\x95\\");
  const std::string page = RenderPicture(data);
  // The empty texts[0] puts an LF at the very front: 0 + 1 + 2 + 1 + 2 bytes make six, which base
  // 64 writes as eight characters without padding.
  EXPECT_NE(page.find("\"sjis\":\"CkuACpVc\""), std::string::npos);
  // The wire number is still Shift-JIS in the page data, so this shows that rendering converts it.
  EXPECT_NE(page.find("\"Wあ\""), std::string::npos);
}

// Each pin's label is its own among many pins, labels coming back now and
// then and in runs.
TEST(MakePageDataTest, EveryPinItsLabel) {
  std::vector<Pin> pins;
  for (int k = 0; k < 300; ++k) {
    // Every third pin steps through S0 to S36 and starts again after 111 places; the others take k
    // % 5. So k = 5, 6, 7 give S0, S2, S2: a change, then a run of two. The nets hold four pins
    // each.
    const int symbol = k % 3 == 0 ? k / 3 % 37 : k % 5;
    // Appended, not added: GCC 12 at -O3 warns of an overlap in "N" + text.
    pins.push_back({std::string("N").append(std::to_string(k / 4)), "1", "1", "1",
                    std::string("H").append(std::to_string(k)), "1", "",
                    std::string("S").append(std::to_string(symbol))});
  }
  const OrderedTable table = TableOf(pins);
  PictureSource source = Named("pins.txt", "t", "v");
  source.label_columns = {kSymbolColumn};
  const PageData data = MakePageData(table, SymbolInCells(), source);
  ASSERT_EQ(data.labels.size(), 1u);
  const PageLabelColumn& symbols = data.labels[0];
  ASSERT_EQ(symbols.ids.size(), pins.size());
  for (std::size_t k = 0; k < pins.size(); ++k) {
    // Guards the comparison below: if the ordering had moved a pin, its label would be held
    // against another pin's.
    ASSERT_EQ(Value(table.pins, RecordAt(table, k), SYMHANDLE), pins[k].handle);  // in line order
    EXPECT_EQ(symbols.texts[symbols.ids[k]], pins[k].symbol) << k;
  }
}

// Every text of the list stands in the page as text: in elements, in
// attributes, in the script's data.
TEST(RenderPictureTest, TheDrawingsTitleBesideTheListsName) {
  const OrderedTable table = TableOf({{.subnet = "N", .page = "1", .x = "1", .y = "1"}});
  PictureSource source = Named("pins.txt", "", "");
  source.header_lines = {"PANEL =A1\tCONTROL", "REV.C"};
  const std::string page = RenderPicture(MakePageData(table, SymbolInCells(), source));
  // The tab inside the first line comes out as one space, and the lines are joined by a break.
  EXPECT_NE(page.find("<h1>pins.txt</h1><p id=\"drawing-title\">PANEL =A1 CONTROL<br>REV.C</p>"),
            std::string::npos);
  source.header_lines.clear();
  EXPECT_EQ(
      RenderPicture(MakePageData(table, SymbolInCells(), source)).find("<p id=\"drawing-title\">"),
      std::string::npos);
}

TEST(RenderPictureTest, HostileTextsStayText) {
  // Beyond plain markup, these hold a closing tag in capitals with a space, which HTML accepts as
  // well, and a comment opener before a script tag, after which an HTML parser no longer ends the
  // script at the next closing tag. The last text needs its length of 4 given, since as a C string
  // it would end at the NUL after "a".
  const std::vector<std::string> hostile = {"</script><script>alert(1)</script>",
                                            "<img src=x onerror=alert(2)>",
                                            "\"'&amp;<!--",
                                            "</SCRIPT >",
                                            "<!--<script>",
                                            std::string("a\0b\x1b", 4)};
  for (const std::string& text : hostile) {
    const Pin every_text = {.subnet = text,
                            .page = text,
                            .x = "1",
                            .y = "1",
                            .handle = text,
                            .pinno = text,
                            .senban = text,
                            .symbol = text};
    // Its y starts with "x" and so holds no number, which sends this pin's texts through the
    // unplaced list as well.
    Pin unplaced = every_text;
    unplaced.x = "2";
    unplaced.y = "x" + text;
    const OrderedTable table = TableOf({every_text, unplaced});
    const KeptColumns kept = SymbolInCells();
    PictureSource source = Named(text, text, text);
    source.header_lines = {text, "\t" + text};
    source.label_columns = {kSymbolColumn};
    source.label_titles = {text};
    // One finding at a pin and one without, whose page names a sheet by the same text.
    source.findings = {{text, 0, ""}, {text, kNoPlace, text}};
    const std::string page = RenderPicture(MakePageData(table, kept, source));
    // The page's own markup only: two script elements, one image source at most.
    std::size_t scripts = 0;
    for (std::size_t at = page.find("<script"); at != std::string::npos;
         at = page.find("<script", at + 1)) {
      ++scripts;
    }
    EXPECT_EQ(scripts, 2u) << text;
    EXPECT_EQ(page.find("<img"), std::string::npos) << text;
    EXPECT_EQ(page.find("<!--"), std::string::npos) << text;
    // The pattern is built with its length because a literal "\0" would be an empty pattern, which
    // is found in every page.
    EXPECT_EQ(page.find(std::string(1, '\0')), std::string::npos) << text;
    EXPECT_EQ(page.find('\t'), std::string::npos) << text;
    // The script's data ends where the page ends it.
    const std::size_t data = page.find("id=\"data\">");
    ASSERT_NE(data, std::string::npos);
    // The first closing tag after the data has to be the page's own, directly followed by the
    // second script element. One coming from a text would end the data early, and the 18
    // characters here would differ.
    const std::size_t end = page.find("</script", data);
    EXPECT_EQ(page.substr(end, 18), "</script>\n<script>") << text;
  }
}

TEST(LabelColumnsTest, FromPinGroupsOfKindTwoOrElseTheFirstFromPinGroup) {
  struct Case {
    const char* name;
    std::vector<int> groups;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {.name = "kind 2", .groups = {1, 2, 3}, .expected = {"SYMBOL:From", "PINNO:From pin"}},
      {.name = "no kind 2: the first from-pin group",
       .groups = {3, 1, 0},
       .expected = {"SENBAN:Wire"}},
      {.name = "to-pin groups only", .groups = {3}, .expected = {}},
  };
  for (const Case& c : cases) {
    SettingsProfile profile;
    // The order sets the column indexes: SYMBOL is 3 and PINNO is 4, and LabelColumnsOf is
    // expected to give back these.
    for (const char* name : {"SENBAN", "PAGE", "SUBNET", "SYMBOL", "PINNO"}) {
      profile.input_columns.names.push_back(name);
      profile.input_columns.titles.push_back(name);
    }
    for (std::size_t g = 0; g < c.groups.size(); ++g) profile.output.group_kinds[g] = c.groups[g];
    // Overwrites the kinds the case does not name, so that no default group can add labels; 99 is
    // a kind from which no label is expected.
    for (std::size_t g = c.groups.size(); g < kGroupCount; ++g) profile.output.group_kinds[g] = 99;
    // group_columns goes by kind, not by the group's position: in the first case kind 2 stands at
    // position 1, yet the columns expected are those at index 2. ABSENT is no input column, so it
    // must drop out together with its title X, or the titles after it would no longer match their
    // columns.
    profile.output.group_columns[1] = {{"SENBAN"}, {"Wire"}};
    profile.output.group_columns[2] = {{"SYMBOL", "PINNO", "ABSENT"}, {"From", "From pin", "X"}};
    profile.output.group_columns[3] = {{"SYMBOL"}, {"To"}};
    const ColumnLayout layout = MapColumns(profile);
    std::vector<int> columns;
    std::vector<std::string> titles;
    LabelColumnsOf(profile, layout, columns, titles);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      got.push_back(profile.input_columns.names[static_cast<std::size_t>(columns[i])] + ":" +
                    titles[i]);
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

}  // namespace
