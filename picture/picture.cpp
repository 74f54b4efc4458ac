#include "picture/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "ordering/coordinate.h"
#include "picture/page_text.h"
#include "pins/row_values.h"
#include "platform/encoding.h"
#include "platform/text_map.h"
#include "settings/natural_compare.h"

using enum RequiredColumn;

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(std::string_view text) {
  for (char byte : text) {
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  }
  return true;
}

std::string ToUtf8(std::string_view sjis) {
  if (IsAscii(sjis)) return std::string(sjis);
  return ShiftJisToUtf8(sjis, kReplacement);
}

std::string WithoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return ToUtf8(text);
}

void AppendSjisJson(std::string& out, std::string_view sjis) {
  if (IsAscii(sjis)) {
    AppendJsonString(out, sjis);
  } else {
    AppendJsonString(out, ShiftJisToUtf8(sjis, kReplacement));
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A JSON number without an exponent, short enough that no double range is
// left: what both the ordering and the page read alike, byte for byte.
bool IsPlainJsonNumber(std::string_view text) {
  if (text.empty() || text.size() > 20) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size() || !IsDigit(text[i])) return false;
  if (text[i] == '0' && i + 1 < text.size() && IsDigit(text[i + 1])) return false;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == text.size()) return true;
  if (text[i] != '.' || ++i == text.size()) return false;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i == text.size();
}

// Whether the ordering finds a number at the start of the text.
bool HoldsNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return (i < text.size() && IsDigit(text[i])) ||
         (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1]));
}

void AppendNumber(std::string& out, std::int64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

// Each distinct text once, numbered in order of first meeting.
class NumberedTexts {
 public:
  std::uint32_t Id(std::string_view text) {
    // In the pin list's order a symbol's pins stand together: mostly the
    // text asked for before. Without this the run with the picture misses
    // its target (bench/run picture).
    if (!texts_.empty() && text == texts_[last_]) return last_;
    const auto [at, added] = ids_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
    if (added) texts_.push_back(text);
    return last_ = at->second;
  }
  const std::vector<std::string_view>& texts() const { return texts_; }

 private:
  TextMap<std::uint32_t> ids_;
  std::vector<std::string_view> texts_;
  std::uint32_t last_ = 0;
};

// The sheets met, numbered in order of first meeting, then put in the
// natural order of their names.
class Sheets {
 public:
  std::uint32_t Id(std::string_view page) { return ids_.Id(page); }
  // Each id's place in the natural order; `sheets` gets their names.
  std::vector<std::uint32_t> Order(std::vector<std::string_view>& sheets) const {
    const std::vector<std::string_view>& pages = ids_.texts();
    std::vector<std::string> keys(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) AppendPageTextSortKey(pages[i], keys[i]);
    std::vector<std::uint32_t> by_order(pages.size());
    std::iota(by_order.begin(), by_order.end(), 0u);
    std::sort(by_order.begin(), by_order.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (keys[a] != keys[b]) return keys[a] < keys[b];
      return pages[a] < pages[b];
    });
    std::vector<std::uint32_t> place(pages.size());
    sheets.resize(pages.size());
    for (std::size_t k = 0; k < by_order.size(); ++k) {
      place[by_order[k]] = static_cast<std::uint32_t>(k);
      sheets[k] = pages[by_order[k]];
    }
    return place;
  }

 private:
  NumberedTexts ids_;
};

}  // namespace

void AppendHtml(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // NUL and the other controls an HTML parser objects to.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
          out += kReplacement;
        } else {
          out += c;
        }
    }
  }
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      // No "</script" nor "<!--" can end or bend the script element.
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

bool AppendCoordinate(std::string& out, std::string_view text) {
  if (IsPlainJsonNumber(text)) {
    out += text;
    return true;
  }
  double value = ParseCoordinate(text);
  const bool held = std::isfinite(value) && HoldsNumber(text);
  if (!std::isfinite(value)) value = 0;
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
  return held;
}

void LabelColumnsOf(const SettingsProfile& profile, const ColumnLayout& layout,
                    std::vector<int>& columns, std::vector<std::string>& titles) {
  const OutputSection& output = OutputSectionOf(profile);
  constexpr int kLabelKind = 2;
  int kind = -1;
  for (int g = 0; g < kGroupCount && kind < 0; ++g) {
    if (layout.output_group_kinds[g] == kLabelKind) kind = kLabelKind;
  }
  for (int g = 0; g < kGroupCount && kind < 0; ++g) {
    if (GroupKind(output, g) != kToPinKind &&
        ColumnCount(GroupColumns(output, layout.output_group_kinds[g])) > 0) {
      kind = layout.output_group_kinds[g];
    }
  }
  columns.clear();
  titles.clear();
  if (kind < 0) return;
  const ColumnList& list = GroupColumns(output, kind);
  for (int i = 0; i < ColumnCount(list); ++i) {
    const int index = InputColumnIndex(layout, ColumnName(list, i));
    if (index < 0) continue;
    columns.push_back(index);
    titles.push_back(ColumnTitle(list, i));
  }
}

PageData MakePinData(const OrderedTable& table, const KeptColumns& kept,
                     const PictureSource& source, const std::vector<std::string_view>& pages) {
  const PinTable& pins = table.pins;
  PageData data;
  data.numbered = source.numbered;
  data.first_row_number = source.first_row_number;
  data.row_number_width = source.row_number_width;

  const std::size_t count = PlaceCount(table);
  const std::size_t label_count = source.label_columns.size();
  Sheets sheets;
  // Each label column's distinct texts; texts[0] is the empty text.
  std::vector<NumberedTexts> labels(label_count);
  data.labels.resize(label_count);
  for (std::size_t c = 0; c < label_count; ++c) {
    labels[c].Id({});
    data.labels[c].ids.resize(count);
  }
  data.pin_sheet.resize(count);
  data.starts_net.resize(count);
  data.pin_x.reserve(count * 5);
  data.pin_y.reserve(count * 5);
  RowValues values;
  // The ids found in the pin list's order, where the records and their texts
  // lie and a symbol's pins stand together, and read in the table's order
  // after: it pays (bench/run picture).
  const std::size_t stride = 1 + label_count;
  std::vector<std::uint32_t> record_ids(pins.records.size() * stride);
  for (std::size_t r = 0; r < pins.records.size(); ++r) {
    std::uint32_t* ids = record_ids.data() + r * stride;
    ids[0] = sheets.Id(Value(pins, pins.records[r], PAGE));
    if (label_count == 0) continue;
    ShownValuesOf(pins, pins.records[r], kept, values);
    for (std::size_t c = 0; c < label_count; ++c)
      ids[1 + c] = labels[c].Id(values[source.label_columns[c]]);
  }
  // Read in the table's order, the records and their texts are fetched some
  // places ahead, so that their misses overlap: it pays (bench/run picture).
  constexpr std::size_t kRecordsAhead = 16, kTextsAhead = 8;
  for (std::size_t k = 0; k < count; ++k) {
    if (k + kRecordsAhead < count) __builtin_prefetch(&RecordAt(table, k + kRecordsAhead));
    if (k + kTextsAhead < count) {
      const PinRecord& ahead = RecordAt(table, k + kTextsAhead);
      for (RequiredColumn column : {LOC_X, LOC_Y, SENBAN}) {
        __builtin_prefetch(pins.pool.data() + ahead.values[column].at);
      }
      __builtin_prefetch(record_ids.data() + std::size_t{table.order[k + kTextsAhead]} * stride);
    }
    const PinRecord& pin = RecordAt(table, k);
    const std::uint32_t* ids = record_ids.data() + std::size_t{table.order[k]} * stride;
    data.pin_sheet[k] = ids[0];
    if (k > 0) {
      data.pin_x += ',';
      data.pin_y += ',';
    }
    const std::string_view x = Value(pins, pin, LOC_X), y = Value(pins, pin, LOC_Y);
    const bool x_held = AppendCoordinate(data.pin_x, x);
    if (!(AppendCoordinate(data.pin_y, y) && x_held)) {
      data.unplaced.push_back({static_cast<std::uint32_t>(k), {}, {}, {}, {}});
    }
    for (std::size_t c = 0; c < label_count; ++c) data.labels[c].ids[k] = ids[1 + c];
    // The wires as the From-To list walks the table: each from the place before.
    const bool wire = ContinuesNet(table, k);
    data.starts_net[k] = wire ? '0' : '1';
    if (wire && !RepeatsPin(table, k)) {
      data.wire_numbers.push_back(Value(pins, RecordAt(table, k - 1), SENBAN));
      data.wire_to.push_back(static_cast<std::uint32_t>(k));
    }
  }
  for (std::size_t c = 0; c < label_count; ++c) data.labels[c].texts = labels[c].texts();
  for (std::string_view page : pages) sheets.Id(page);
  const std::vector<std::uint32_t> place = sheets.Order(data.sheet_pages);
  data.sheets.resize(data.sheet_pages.size());
  for (std::uint32_t& sheet : data.pin_sheet) {
    sheet = place[sheet];
    ++data.sheets[sheet].pins;
  }
  for (const std::uint32_t to : data.wire_to) {
    const std::uint32_t a = data.pin_sheet[to - 1], b = data.pin_sheet[to];
    if (a == b) {
      ++data.sheets[a].wires;
    } else {
      ++data.sheets[a].stubs;
      ++data.sheets[b].stubs;
    }
  }
  return data;
}

void FinishPageData(PageData& data, const OrderedTable& table, const PictureSource& source) {
  const PinTable& pins = table.pins;
  data.name = ToUtf8(source.list_name);
  data.time = ToUtf8(source.time);
  data.version = ToUtf8(source.version);
  for (const std::string& line : source.header_lines) {
    std::string shown = ToUtf8(line);
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    data.header_lines.push_back(std::move(shown));
  }
  for (const std::string& title : source.label_titles) data.label_titles.push_back(ToUtf8(title));
  TextMap<std::uint32_t> sheet_of;
  for (std::size_t s = 0; s < data.sheets.size(); ++s) {
    data.sheets[s].name = ToUtf8(data.sheet_pages[s]);
    sheet_of.emplace(data.sheet_pages[s], static_cast<std::uint32_t>(s));
  }
  for (PageUnplaced& unplaced : data.unplaced) {
    const PinRecord& pin = RecordAt(table, unplaced.place);
    unplaced.pin = ToUtf8(Value(pins, pin, SYMHANDLE)) + "-" + ToUtf8(Value(pins, pin, PINNO));
    unplaced.x = ToUtf8(Value(pins, pin, LOC_X));
    unplaced.y = ToUtf8(Value(pins, pin, LOC_Y));
    for (const PageLabelColumn& column : data.labels) {
      const std::string text = ToUtf8(column.texts[column.ids[unplaced.place]]);
      if (text.empty()) continue;
      if (!unplaced.label.empty()) unplaced.label += ' ';
      unplaced.label += text;
    }
  }
  const std::size_t count = data.pin_sheet.size();
  for (std::size_t f = 0; f < source.findings.size(); ++f) {
    const PictureFinding& finding = source.findings[f];
    PageFinding shown;
    shown.text = WithoutLineEnd(finding.text);
    if (finding.place != kNoPlace && finding.place < count) {
      shown.place = static_cast<std::int64_t>(finding.place);
      shown.sheet = data.pin_sheet[finding.place];
    } else {
      // Its sheet is among them: MakePinData was given the findings' pages.
      const auto at = sheet_of.find(finding.page);
      if (at == sheet_of.end()) continue;
      shown.sheet = at->second;
      if (finding.position && !(AppendCoordinate(shown.x, finding.position->first) &&
                                AppendCoordinate(shown.y, finding.position->second))) {
        shown.x.clear();
        shown.y.clear();
      }
    }
    ++data.sheets[shown.sheet].findings;
    data.findings.push_back(std::move(shown));
  }
}

PageData MakePageData(const OrderedTable& table, const KeptColumns& kept,
                      const PictureSource& source) {
  std::vector<std::string_view> pages;
  for (const PictureFinding& finding : source.findings) {
    if (finding.place == kNoPlace) pages.push_back(finding.page);
  }
  PageData data = MakePinData(table, kept, source, pages);
  FinishPageData(data, table, source);
  return data;
}

namespace {

// Builds the page a piece at a time.
class Page {
 public:
  Page(void (*put)(void*, std::string_view), void* into) : put_(put), into_(into) {
    out_.reserve(kPiece + 4096);
  }
  std::string& out() { return out_; }
  void Piece() {
    if (out_.size() >= kPiece) Flush();
  }
  void Flush() {
    put_(into_, out_);
    out_.clear();
  }
  // A long piece made already, after what is built.
  void Put(std::string_view made) { put_(into_, made); }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  void (*put_)(void*, std::string_view);
  void* into_;
  std::string out_;
};

void AppendBase64(std::string& out, std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  auto at = [&bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = std::uint32_t{at(i)} << 16 | std::uint32_t{at(i + 1)} << 8 | at(i + 2);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i + 1 == bytes.size()) {
    const std::uint32_t v = std::uint32_t{at(i)} << 16;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const std::uint32_t v = std::uint32_t{at(i)} << 16 | std::uint32_t{at(i + 1)} << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
}

// A number of `width` characters of kDigits (64 of them), the most
// significant first.
constexpr std::string_view kDigits =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";

int DigitsFor(std::size_t count) {
  int width = 1;
  for (std::size_t room = kDigits.size(); room < count; room *= kDigits.size()) ++width;
  return width;
}

void AppendDigits(std::string& out, std::uint32_t value, int width) {
  for (int shift = 6 * (width - 1); shift >= 0; shift -= 6) out += kDigits[(value >> shift) & 63];
}

// The values as steps from the one before (the first from 0), separated by
// commas; the usual step, a digit, is written without formatting a number.
void AppendSteps(Page& page, const std::vector<std::uint32_t>& values, int usual) {
  std::string& out = page.out();
  std::int64_t previous = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) out += ',';
    const std::int64_t step = static_cast<std::int64_t>(values[k]) - previous;
    if (step == usual) {
      out += static_cast<char>('0' + usual);
    } else {
      AppendNumber(out, step);
    }
    previous = values[k];
    page.Piece();
  }
}

// The page's data in one JSON object, which picture/page.js reads. Columns
// rather than objects; the columns that mostly repeat their neighbour as
// differences from it, and the label ids as digits of fixed width in one
// text, so that a million pins stay a fraction of their list. Its keys:
//   name      the list's name
//   titles    the label columns' titles
//   sheets    the sheets' names, in their natural order
//   labels    per label column: "sjis", its distinct texts as the list has
//             them, LF between them, in base 64 (the first is empty);
//             "width", the digits of an id; "ids", per place the id of its
//             text in `width` digits of kDigits
//   ps        per place its sheet, as steps from the place before's
//   px, py    per place its coordinates, as JSON numbers
//   pn        per place "1" where a net begins, else "0"
//   wt        per wire the place of its to-pin (its from-pin is the place
//             before), as steps from the wire before's
//   ww        per wire its wire number, 0 where it is the wire before's
//   numbered, first, width   the row numbers: whether the list has them,
//             the first (a text: it may exceed 53 bits), their width
//   findings  per finding [sheet, place or -1, text], then x and y where it
//             has no pin but a place of its row
//   unplaced  the places whose coordinates hold no number
void AppendData(Page& page, const PageData& data) {
  std::string& out = page.out();
  const std::size_t count = data.pin_sheet.size();
  out += "{\"name\":";
  AppendJsonString(out, data.name);
  out += ",\"titles\":[";
  for (std::size_t i = 0; i < data.label_titles.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, data.label_titles[i]);
  }
  out += "],\"sheets\":[";
  for (std::size_t i = 0; i < data.sheets.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, data.sheets[i].name);
  }
  out += "],\"labels\":[";
  for (std::size_t c = 0; c < data.labels.size(); ++c) {
    const PageLabelColumn& column = data.labels[c];
    if (c > 0) out += ',';
    // The texts as the list has them, LF between them, in base 64: the page
    // decodes them as Shift-JIS.
    out += "{\"sjis\":\"";
    std::string joined;
    for (std::size_t i = 0; i < column.texts.size(); ++i) {
      if (i > 0) joined += '\n';
      for (char byte : column.texts[i]) joined += byte == '\n' ? ' ' : byte;
      if (joined.size() >= 48 * 1024) {
        const std::size_t whole = joined.size() / 3 * 3;
        AppendBase64(out, std::string_view(joined).substr(0, whole));
        joined.erase(0, whole);
        page.Piece();
      }
    }
    AppendBase64(out, joined);
    out += '"';
    const int width = DigitsFor(column.texts.size());
    out += ",\"width\":";
    AppendNumber(out, width);
    out += ",\"ids\":\"";
    for (std::size_t k = 0; k < count; ++k) {
      AppendDigits(out, column.ids[k], width);
      page.Piece();
    }
    out += "\"}";
  }
  out += "],\"ps\":[";
  // Mostly the sheet of the place before.
  AppendSteps(page, data.pin_sheet, 0);
  out += "],\"px\":[";
  page.Flush();
  page.Put(data.pin_x);
  out += "],\"py\":[";
  page.Flush();
  page.Put(data.pin_y);
  out += "],\"pn\":\"";
  page.Flush();
  page.Put(data.starts_net);
  // A wire mostly ends at the place after the one before it ends at.
  out += "\",\"wt\":[";
  AppendSteps(page, data.wire_to, 1);
  out += "],\"ww\":[";
  for (std::size_t w = 0; w < data.wire_numbers.size(); ++w) {
    if (w > 0) out += ',';
    if (w > 0 && data.wire_numbers[w] == data.wire_numbers[w - 1]) {
      out += '0';
    } else {
      AppendSjisJson(out, data.wire_numbers[w]);
    }
    page.Piece();
  }
  out += "],\"numbered\":";
  out += data.numbered ? "true" : "false";
  // As a text: the page's numbers hold 53 bits only.
  out += ",\"first\":\"";
  AppendNumber(out, data.first_row_number);
  out += "\",\"width\":";
  AppendNumber(out, data.row_number_width);
  out += ",\"findings\":[";
  for (std::size_t f = 0; f < data.findings.size(); ++f) {
    if (f > 0) out += ',';
    out += '[';
    AppendNumber(out, data.findings[f].sheet);
    out += ',';
    AppendNumber(out, data.findings[f].place);
    out += ',';
    AppendJsonString(out, data.findings[f].text);
    if (!data.findings[f].x.empty())
      out.append(",").append(data.findings[f].x).append(",").append(data.findings[f].y);
    out += ']';
    page.Piece();
  }
  out += "],\"unplaced\":[";
  for (std::size_t u = 0; u < data.unplaced.size(); ++u) {
    if (u > 0) out += ',';
    AppendNumber(out, data.unplaced[u].place);
    page.Piece();
  }
  out += "]}";
}

void AppendCount(std::string& out, std::uint32_t count) {
  out += "<td>";
  AppendNumber(out, count);
  out += "</td>";
}

void AppendSheetList(Page& page, const PageData& data) {
  std::string& out = page.out();
  out +=
      "<nav id=\"sheets\"><h2>シート</h2><table><thead><tr><th>シート</th><th>ピン</th>"
      "<th>配線</th><th>他のシートへ</th><th>確認</th></tr></thead><tbody>\n";
  for (std::size_t s = 0; s < data.sheets.size(); ++s) {
    const PageSheet& sheet = data.sheets[s];
    out += "<tr data-sheet=\"";
    AppendNumber(out, static_cast<std::int64_t>(s));
    out += "\"><td><a href=\"#sheet-";
    AppendNumber(out, static_cast<std::int64_t>(s));
    out += "\">";
    AppendHtml(out, sheet.name);
    out += "</a></td>";
    AppendCount(out, sheet.pins);
    AppendCount(out, sheet.wires);
    AppendCount(out, sheet.stubs);
    AppendCount(out, sheet.findings);
    out += "</tr>\n";
    page.Piece();
  }
  out += "</tbody></table></nav>\n";
}

// The findings by sheet, in the report file's order within each.
void AppendFindings(Page& page, const PageData& data) {
  std::string& out = page.out();
  out += "<section id=\"findings\"><h2>確認</h2>\n";
  if (data.findings.empty()) out += "<p>確認することはありません。</p>\n";
  std::vector<std::vector<std::size_t>> by_sheet(data.sheets.size());
  for (std::size_t f = 0; f < data.findings.size(); ++f) {
    by_sheet[data.findings[f].sheet].push_back(f);
  }
  for (std::size_t s = 0; s < by_sheet.size(); ++s) {
    if (by_sheet[s].empty()) continue;
    out += "<h3>シート ";
    AppendHtml(out, data.sheets[s].name);
    out += "</h3>\n<ul>\n";
    for (std::size_t f : by_sheet[s]) {
      const PageFinding& finding = data.findings[f];
      out += "<li class=\"finding\" data-sheet=\"";
      AppendNumber(out, finding.sheet);
      out += "\" data-finding=\"";
      AppendNumber(out, static_cast<std::int64_t>(f));
      out += "\">";
      AppendHtml(out, finding.text);
      out += "</li>\n";
      page.Piece();
    }
    out += "</ul>\n";
  }
  out += "</section>\n";
}

void AppendUnplaced(Page& page, const PageData& data) {
  if (data.unplaced.empty()) return;
  std::string& out = page.out();
  out +=
      "<section id=\"unplaced\"><h2>位置のないピン</h2><p>座標に数値がないため、"
      "0の位置に描いています。</p><table><thead><tr><th>シート</th><th>ピン</th><th>ラベル</th>"
      "<th>X</th><th>Y</th></tr></thead><tbody>\n";
  for (const PageUnplaced& pin : data.unplaced) {
    out += "<tr data-pin=\"";
    AppendNumber(out, pin.place);
    out += "\"><td>";
    AppendHtml(out, data.sheets[data.pin_sheet[pin.place]].name);
    out += "</td><td>";
    AppendHtml(out, pin.pin);
    out += "</td><td>";
    AppendHtml(out, pin.label);
    out += "</td><td>";
    AppendHtml(out, pin.x);
    out += "</td><td>";
    AppendHtml(out, pin.y);
    out += "</td></tr>\n";
    page.Piece();
  }
  out += "</tbody></table></section>\n";
}

}  // namespace

void RenderPicture(const PageData& data, void (*put)(void* into, std::string_view piece),
                   void* into) {
  Page page(put, into);
  std::string& out = page.out();
  out +=
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      // Nothing from the network, and nothing but this page's own script and style.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  AppendHtml(out, data.name);
  out += " - fromto</title>\n<style>\n";
  out += kPageStyle;
  out += "</style>\n</head>\n<body>\n<header><h1>";
  AppendHtml(out, data.name);
  out += "</h1>";
  if (!data.header_lines.empty()) {
    out += "<p id=\"drawing-title\">";
    for (std::size_t i = 0; i < data.header_lines.size(); ++i) {
      if (i > 0) out += "<br>";
      AppendHtml(out, data.header_lines[i]);
    }
    out += "</p>";
  }
  out += "<p>";
  AppendHtml(out, data.time);
  out += " &middot; fromto ";
  AppendHtml(out, data.version);
  out += "</p></header>\n<div id=\"layout\">\n<aside>\n";
  AppendSheetList(page, data);
  out +=
      "</aside>\n<main>\n<noscript><p>図を見るにはJavaScriptを有効にしてください。"
      "シートの一覧と確認の一覧はこのままで読めます。</p></noscript>\n"
      "<div id=\"viewer\" hidden></div>\n";
  AppendFindings(page, data);
  AppendUnplaced(page, data);
  out += "</main>\n</div>\n<script type=\"application/json\" id=\"data\">";
  AppendData(page, data);
  out += "</script>\n<script>\n";
  out += kPageScript;
  out += "</script>\n</body>\n</html>\n";
  page.Flush();
}

std::string RenderPicture(const PageData& data) {
  std::string page;
  RenderPicture(
      data,
      [](void* into, std::string_view piece) { static_cast<std::string*>(into)->append(piece); },
      &page);
  return page;
}
