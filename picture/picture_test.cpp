#include "picture/picture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ordering/ordered_table_test_support.h"

namespace {

// A pin of the finished table, in its place; SYMBOL labels it.
struct Pin {
  std::string subnet, page, x, y, handle = "", pinno = "1", senban = "", symbol = "";
};

constexpr int kSymbolColumn = 11;

KeptColumns SymbolInCells() {
  KeptColumns kept;
  kept.shown = {kSymbolColumn};
  kept.shown_required = {-1};
  kept.in_cells = {kSymbolColumn};
  kept.symbol = kSymbolColumn;
  return kept;
}

OrderedTable TableOf(const std::vector<Pin>& pins) {
  PinTable table;
  for (const Pin& pin : pins) {
    PinRecord record;
    record.values[SUBNET] = AddText(table, pin.subnet);
    record.values[PAGE] = AddText(table, pin.page);
    record.values[LOC_X] = AddText(table, pin.x);
    record.values[LOC_Y] = AddText(table, pin.y);
    record.values[SYMHANDLE] = AddText(table, pin.handle);
    record.values[PINNO] = AddText(table, pin.pinno);
    record.values[SENBAN] = AddText(table, pin.senban);
    const std::string_view symbol = pin.symbol;
    record.cells = AddTexts(table, &symbol, 1);
    table.records.push_back(record);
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

struct Sheet {
  std::string name;
  std::uint32_t pins, wires, stubs, findings;
  bool operator==(const Sheet&) const = default;
};

void PrintTo(const Sheet& s, std::ostream* out) {
  *out << s.name << ": " << s.pins << " " << s.wires << " " << s.stubs << " " << s.findings;
}

struct DataCase {
  const char* name;
  std::vector<Pin> pins;
  std::vector<PictureFinding> findings;
  std::vector<Sheet> sheets;
  std::vector<std::string> xs, ys;  // as the page reads them
  std::vector<std::pair<std::uint32_t, std::uint32_t>> wires;
  std::vector<std::uint32_t> unplaced;
  std::vector<std::pair<std::uint32_t, std::int64_t>> finding_places;  // sheet, place
  std::vector<std::string> finding_positions{};                        // "x y" of each; "" for none
};

TEST(MakePageDataTest, WhatThePageIsMadeFrom) {
  const DataCase cases[] = {
      {"coordinates as the ordering reads them",
       {{"N", "1", "12", "-3.5"},
        {"N", "1", " 7", "+2"},
        {"N", "1", ".5", "5."},
        {"N", "1", "007", "1e2"},
        {"N", "1", "12mm", "-0"}},
       {},
       {{"1", 5, 4, 0, 0}},
       {"12", "7", "0.5", "7", "12"},
       {"-3.5", "2", "5", "100", "-0"},
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}},
       {},
       {}},
      {"pins without a number, and beyond the double range, at 0 and listed",
       {{"N", "1", "abc", "5"},
        {"N", "1", "1", ""},
        {"N", "1", "1e999", "2"},
        {"N", "1", "3", "4"}},
       {},
       {{"1", 4, 3, 0, 0}},
       {"0", "1", "0", "3"},
       {"5", "0", "2", "4"},
       {{0, 1}, {1, 2}, {2, 3}},
       {0, 1, 2},
       {}},
      {"sheets in natural order, wires across sheets counted on both",
       {{"N", "10", "1", "1"}, {"N", "2", "1", "1"}, {"N", "2", "2", "1"}, {"M", "10", "5", "5"}},
       {},
       {{"2", 2, 1, 1, 0}, {"10", 2, 0, 1, 0}},
       {"1", "1", "2", "5"},
       {"1", "1", "1", "5"},
       {{0, 1}, {1, 2}},
       {},
       {}},
      {"nets apart, one pin twice, pins without a sub-net: wires as the list has them",
       {{"A", "1", "0", "0", "H1", "1"},
        {"A", "1", "0", "0", "H1", "1"},
        {"A", "1", "1", "0", "H2", "1"},
        {"B", "1", "2", "0", "H3", "1"},
        {"", "1", "3", "0", "H4", "1"},
        {"", "1", "4", "0", "H5", "1"}},
       {},
       {{"1", 6, 1, 0, 0}},
       {"0", "0", "1", "2", "3", "4"},
       {"0", "0", "0", "0", "0", "0"},
       {{1, 2}},
       {},
       {}},
      {"findings at their pins, and a code's on the sheet it names",
       {{"N", "1", "1", "1"}, {"N", "1", "2", "2"}, {"M", "3", "9", "9"}},
       {{"F1\n", 2, ""}, {"F2", kNoPlace, "7"}, {"F3", kNoPlace, "1"}},
       {{"1", 2, 1, 0, 1}, {"3", 1, 0, 0, 1}, {"7", 0, 0, 0, 1}},
       {"1", "2", "9"},
       {"1", "2", "9"},
       {{0, 1}},
       {},
       {{1, 2}, {2, -1}, {0, -1}},
       {"", "", ""}},
      {"a code's finding where its row stands, if its texts hold numbers",
       {{"N", "1", "1", "1"}},
       {{"F1", kNoPlace, "1", {{"410", "-2.5"}}},
        {"F2", kNoPlace, "1", {{"x", "5"}}},
        {"F3", kNoPlace, "1", {{" 7", "1e1"}}}},
       {{"1", 1, 0, 0, 3}},
       {"1"},
       {"1"},
       {},
       {},
       {{0, -1}, {0, -1}, {0, -1}},
       {"410 -2.5", "", "7 10"}},
      {"an empty table", {}, {}, {}, {}, {}, {}, {}, {}},
  };
  for (const DataCase& c : cases) {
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
        positions.push_back(finding.x.empty() ? "" : finding.x + " " + finding.y);
      }
      EXPECT_EQ(positions, c.finding_positions) << c.name;
    }
  }
}

// Labels, wire numbers and sheets are Shift-JIS in the list, UTF-8 in the
// page; a byte that is no character becomes U+FFFD.
TEST(MakePageDataTest, TextsInUtf8) {
  const OrderedTable table = TableOf({{"N", "\x83V", "1", "1", "H1", "1", "W\x82\xa0", "K\x80"},
                                      {"N", "\x83V", "2", "1", "H2", "1", "", "\x95\\"}});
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
  EXPECT_NE(page.find("\"sjis\":\"CkuACpVc\""), std::string::npos);
  EXPECT_NE(page.find("\"Wあ\""), std::string::npos);
}

// Each pin's label is its own among many pins, labels coming back now and
// then and in runs.
TEST(MakePageDataTest, EveryPinItsLabel) {
  std::vector<Pin> pins;
  for (int k = 0; k < 300; ++k) {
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
    ASSERT_EQ(Value(table.pins, RecordAt(table, k), SYMHANDLE), pins[k].handle);  // in line order
    EXPECT_EQ(symbols.texts[symbols.ids[k]], pins[k].symbol) << k;
  }
}

// Every text of the list stands in the page as text: in elements, in
// attributes, in the script's data.
TEST(RenderPictureTest, TheDrawingsTitleBesideTheListsName) {
  const OrderedTable table = TableOf({{"N", "1", "1", "1"}});
  PictureSource source = Named("pins.txt", "", "");
  source.header_lines = {"PANEL =A1\tCONTROL", "REV.C"};
  const std::string page = RenderPicture(MakePageData(table, SymbolInCells(), source));
  EXPECT_NE(page.find("<h1>pins.txt</h1><p id=\"drawing-title\">PANEL =A1 CONTROL<br>REV.C</p>"),
            std::string::npos);
  source.header_lines.clear();
  EXPECT_EQ(
      RenderPicture(MakePageData(table, SymbolInCells(), source)).find("<p id=\"drawing-title\">"),
      std::string::npos);
}

TEST(RenderPictureTest, HostileTextsStayText) {
  const std::vector<std::string> hostile = {"</script><script>alert(1)</script>",
                                            "<img src=x onerror=alert(2)>",
                                            "\"'&amp;<!--",
                                            "</SCRIPT >",
                                            "<!--<script>",
                                            std::string("a\0b\x1b", 4)};
  for (const std::string& text : hostile) {
    const OrderedTable table = TableOf({{text, text, "1", "1", text, text, text, text},
                                        {text, text, "2", "x" + text, text, text, text, text}});
    const KeptColumns kept = SymbolInCells();
    PictureSource source = Named(text, text, text);
    source.header_lines = {text, "\t" + text};
    source.label_columns = {kSymbolColumn};
    source.label_titles = {text};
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
    EXPECT_EQ(page.find(std::string(1, '\0')), std::string::npos) << text;
    EXPECT_EQ(page.find('\t'), std::string::npos) << text;
    // The script's data ends where the page ends it.
    const std::size_t data = page.find("id=\"data\">");
    ASSERT_NE(data, std::string::npos);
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
      {"kind 2", {1, 2, 3}, {"SYMBOL:From", "PINNO:From pin"}},
      {"no kind 2: the first from-pin group", {3, 1, 0}, {"SENBAN:Wire"}},
      {"to-pin groups only", {3}, {}},
  };
  for (const Case& c : cases) {
    SettingsProfile profile;
    for (const char* name : {"SENBAN", "PAGE", "SUBNET", "SYMBOL", "PINNO"}) {
      profile.input_columns.names.push_back(name);
      profile.input_columns.titles.push_back(name);
    }
    for (std::size_t g = 0; g < c.groups.size(); ++g) profile.output.group_kinds[g] = c.groups[g];
    for (std::size_t g = c.groups.size(); g < kGroupCount; ++g) profile.output.group_kinds[g] = 99;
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
