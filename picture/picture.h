// The picture of a From-To list: one self-contained HTML page that draws
// every sheet's pins where the ordering placed them and the list's wires
// between them, with the run's findings at their pins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ordering/ordered_table.h"
#include "output/design_checks.h"
#include "pins/kept_columns.h"
#include "settings/profile.h"

// A finding of the run (Shift-JIS, its line end included or not) at the place
// of its pin, or at none (kNoPlace) on the sheet `page`, then at the LOC_X
// and LOC_Y texts of its row where it has some (a code without a partner).
struct PictureFinding {
  std::string text;
  std::size_t place;
  std::string page;
  std::optional<std::pair<std::string, std::string>> position{};
};

// What a picture shows beside the ordered table. Texts are Shift-JIS.
struct PictureSource {
  std::string list_name;
  std::vector<std::string> header_lines;  // the pin list's lines before its title row
  std::string time;
  std::string version;
  // The input columns a pin's label shows, and their titles.
  std::vector<int> label_columns;
  std::vector<std::string> label_titles;
  bool numbered = false;
  std::int64_t first_row_number = 0;
  std::int64_t row_number_width = 0;
  std::vector<PictureFinding> findings;
};

// The from-pin columns that label the pins: those of the groups of kind 2,
// or else of the first group that takes its values from the from-pin.
void LabelColumnsOf(const SettingsProfile& profile, const ColumnLayout& layout,
                    std::vector<int>& columns, std::vector<std::string>& titles);

// What the page is made from.
struct PageSheet {
  std::string name;
  std::uint32_t pins = 0;
  std::uint32_t wires = 0;  // both ends on the sheet
  std::uint32_t stubs = 0;  // one end on the sheet, the other on another
  std::uint32_t findings = 0;
};

struct PageFinding {
  std::string text;  // without its line end
  std::uint32_t sheet = 0;
  std::int64_t place = -1;  // -1: no pin
  // Without a pin: where it stands on its sheet, as JSON numbers read as
  // the ordering reads coordinates; empty where its texts hold no number.
  std::string x, y;
};

// A pin whose coordinate texts hold no number: drawn at 0 as the ordering
// reads it, and listed with its texts.
struct PageUnplaced {
  std::uint32_t place = 0;
  std::string pin, x, y, label;  // "<SYMHANDLE>-<PINNO>", the coordinate texts, the label
};

// A label column: its distinct texts, and each place's text among them.
// The texts stay Shift-JIS, views of the pin table's: the page converts
// them, which costs the run nothing.
struct PageLabelColumn {
  std::vector<std::string_view> texts;  // texts[0] is the empty text
  std::vector<std::uint32_t> ids;       // per place
};

// The page's data, its texts in UTF-8 but where said. The columns a million
// pins make are kept as the page reads them, or as views of the table's texts.
struct PageData {
  std::string name, time, version;
  std::vector<std::string> header_lines;  // the drawing's title
  std::vector<std::string> label_titles;
  std::vector<PageSheet> sheets;              // in the natural order of their names
  std::vector<std::string_view> sheet_pages;  // their names, Shift-JIS
  std::vector<PageLabelColumn> labels;
  // Per place, in the From-To list's order: the sheet, and the coordinates
  // as JSON numbers that read as the ordering reads the texts, separated by
  // commas.
  std::vector<std::uint32_t> pin_sheet;
  std::string pin_x, pin_y;
  std::string starts_net;  // per place "1" where a net begins, else "0"
  // The wires in row order, each from the place before its to-pin's, as the
  // From-To list walks the table, and their wire numbers.
  std::vector<std::uint32_t> wire_to;
  std::vector<std::string_view> wire_numbers;  // Shift-JIS
  bool numbered = false;
  std::int64_t first_row_number = 0;
  std::int64_t row_number_width = 0;
  std::vector<PageFinding> findings;
  std::vector<PageUnplaced> unplaced;
};

// `kept` says where the label columns' values are kept.
PageData MakePageData(const OrderedTable& table, const KeptColumns& kept,
                      const PictureSource& source);

// MakePageData in two steps. The first, which takes the time a million pins
// take, converts no text, so that it may run beside the stages that do;
// `pages` are the sheets of the findings without a pin. The second converts
// the texts and places the findings.
PageData MakePinData(const OrderedTable& table, const KeptColumns& kept,
                     const PictureSource& source, const std::vector<std::string_view>& pages);
void FinishPageData(PageData& data, const OrderedTable& table, const PictureSource& source);

// The page, a UTF-8 HTML document, handed on in pieces of some kilobytes.
void RenderPicture(const PageData& data, void (*put)(void* into, std::string_view piece),
                   void* into);
std::string RenderPicture(const PageData& data);

// Appends the coordinate text as the page reads it: a JSON number equal to
// what the ordering reads, which is 0 for a text without a number and for one
// beyond the double range. False for those.
bool AppendCoordinate(std::string& out, std::string_view text);

// Text for HTML, in an element or a quoted attribute alike.
void AppendHtml(std::string& out, std::string_view utf8);
// A JSON string that may stand inside a script element.
void AppendJsonString(std::string& out, std::string_view utf8);
