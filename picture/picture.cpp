#include "picture/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "ordering/coordinate.h"
#include "picture/page_text.h"
#include "pins/row_values.h"
#include "platform/encoding.h"
#include "settings/natural_compare.h"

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

// The sheets met, numbered in order of first meeting, then put in the
// natural order of their names.
class Sheets {
 public:
  std::uint32_t Id(std::string_view page) {
    if (!pages_.empty() && pages_[last_] == page) return last_;
    auto [at, added] = ids_.try_emplace(page, static_cast<std::uint32_t>(pages_.size()));
    if (added) pages_.push_back(page);
    last_ = at->second;
    return last_;
  }
  // Each id's place in the natural order; `sheets` gets their names.
  std::vector<std::uint32_t> Order(std::vector<PageSheet>& sheets) const {
    std::vector<std::string> keys(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i) AppendPageTextSortKey(pages_[i], keys[i]);
    std::vector<std::uint32_t> by_order(pages_.size());
    std::iota(by_order.begin(), by_order.end(), 0u);
    std::sort(by_order.begin(), by_order.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (keys[a] != keys[b]) return keys[a] < keys[b];
      return pages_[a] < pages_[b];
    });
    std::vector<std::uint32_t> place(pages_.size());
    sheets.resize(pages_.size());
    for (std::size_t k = 0; k < by_order.size(); ++k) {
      place[by_order[k]] = static_cast<std::uint32_t>(k);
      sheets[k].name = ToUtf8(pages_[by_order[k]]);
    }
    return place;
  }

 private:
  std::unordered_map<std::string_view, std::uint32_t> ids_;
  std::vector<std::string_view> pages_;
  std::uint32_t last_ = 0;
};

// The distinct labels, each converted once.
class Labels {
 public:
  explicit Labels(std::vector<std::string>& labels) : labels_(labels) { labels_.emplace_back(); }
  std::uint32_t Id(const std::string& sjis) {
    auto [at, added] = ids_.try_emplace(sjis, static_cast<std::uint32_t>(labels_.size()));
    if (added) labels_.push_back(ToUtf8(sjis));
    return at->second;
  }

 private:
  std::vector<std::string>& labels_;
  std::unordered_map<std::string, std::uint32_t> ids_;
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

std::string_view CoordinateForPage(std::string_view text, std::string& storage, bool& held) {
  if (IsPlainJsonNumber(text)) {
    held = true;
    return text;
  }
  double value = ParseCoordinate(text);
  held = std::isfinite(value) && HoldsNumber(text);
  if (!std::isfinite(value)) value = 0;
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  storage.assign(digits, end);
  return storage;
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

PageData MakePageData(const OrderedTable& table, const KeptColumns& kept,
                      const PictureSource& source) {
  const PinTable& pins = table.pins;
  PageData data;
  data.name = ToUtf8(source.list_name);
  data.time = ToUtf8(source.time);
  data.version = ToUtf8(source.version);
  for (const std::string& title : source.label_titles) data.label_titles.push_back(ToUtf8(title));
  data.numbered = source.numbered;
  data.first_row_number = source.first_row_number;
  data.row_number_width = source.row_number_width;

  const std::size_t count = PlaceCount(table);
  Sheets sheets;
  Labels labels(data.labels);
  data.pin_sheet.resize(count);
  data.pin_x.resize(count);
  data.pin_y.resize(count);
  data.pin_label.resize(count);
  data.starts_net.resize(count);
  RowValues values;
  std::string label;
  std::string storage;
  std::size_t from = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const PinRecord& pin = RecordAt(table, k);
    data.pin_sheet[k] = sheets.Id(Value(pins, pin, PAGE));
    bool x_held = true, y_held = true;
    const std::string_view x_text = Value(pins, pin, LOC_X), y_text = Value(pins, pin, LOC_Y);
    data.pin_x[k] = CoordinateForPage(x_text, storage, x_held);
    if (data.pin_x[k].data() == storage.data()) {
      data.numbers.push_back(std::make_unique<std::string>(storage));
      data.pin_x[k] = *data.numbers.back();
    }
    data.pin_y[k] = CoordinateForPage(y_text, storage, y_held);
    if (data.pin_y[k].data() == storage.data()) {
      data.numbers.push_back(std::make_unique<std::string>(storage));
      data.pin_y[k] = *data.numbers.back();
    }
    if (!x_held || !y_held) {
      PageUnplaced unplaced;
      unplaced.place = static_cast<std::uint32_t>(k);
      unplaced.pin = ToUtf8(Value(pins, pin, SYMHANDLE)) + "-" + ToUtf8(Value(pins, pin, PINNO));
      unplaced.x = ToUtf8(x_text);
      unplaced.y = ToUtf8(y_text);
      data.unplaced.push_back(std::move(unplaced));
    }
    if (!source.label_columns.empty()) {
      ShownValuesOf(pins, pin, kept, values);
      label.clear();
      for (std::size_t c = 0; c < source.label_columns.size(); ++c) {
        if (c > 0) label += '\t';
        label += values[source.label_columns[c]];
      }
      data.pin_label[k] = labels.Id(label);
    }
    // The wires as the From-To list walks the table.
    const bool wire = ContinuesNet(table, k);
    data.starts_net[k] = !wire;
    if (wire && !RepeatsPin(table, k)) {
      data.wires.push_back({static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(k),
                            Value(pins, RecordAt(table, from), SENBAN)});
    }
    from = k;
  }
  std::vector<std::uint32_t> finding_sheets;
  for (const PictureFinding& finding : source.findings) {
    finding_sheets.push_back(finding.place == kNoPlace ? sheets.Id(finding.page) : 0);
  }
  const std::vector<std::uint32_t> place = sheets.Order(data.sheets);
  for (std::uint32_t& sheet : data.pin_sheet) {
    sheet = place[sheet];
    ++data.sheets[sheet].pins;
  }
  for (const PageWire& wire : data.wires) {
    const std::uint32_t a = data.pin_sheet[wire.from], b = data.pin_sheet[wire.to];
    if (a == b) {
      ++data.sheets[a].wires;
    } else {
      ++data.sheets[a].stubs;
      ++data.sheets[b].stubs;
    }
  }
  for (std::size_t f = 0; f < source.findings.size(); ++f) {
    const PictureFinding& finding = source.findings[f];
    PageFinding shown;
    shown.text = WithoutLineEnd(finding.text);
    if (finding.place != kNoPlace && finding.place < count) {
      shown.place = static_cast<std::int64_t>(finding.place);
      shown.sheet = data.pin_sheet[finding.place];
    } else {
      shown.sheet = place[finding_sheets[f]];
    }
    ++data.sheets[shown.sheet].findings;
    data.findings.push_back(std::move(shown));
  }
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

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  void (*put_)(void*, std::string_view);
  void* into_;
  std::string out_;
};

void AppendSjisJson(std::string& out, std::string_view sjis) {
  if (IsAscii(sjis)) {
    AppendJsonString(out, sjis);
  } else {
    AppendJsonString(out, ShiftJisToUtf8(sjis, kReplacement));
  }
}

// The page's data in one JSON object. Columns of numbers rather than
// objects, and the columns that mostly repeat their neighbour as differences
// from it, so that a million pins stay a fraction of their list.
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
  for (std::size_t i = 0; i < data.labels.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, data.labels[i]);
    page.Piece();
  }
  out += "],\"ps\":[";
  std::int64_t previous = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) out += ',';
    AppendNumber(out, static_cast<std::int64_t>(data.pin_sheet[k]) - previous);
    previous = data.pin_sheet[k];
    page.Piece();
  }
  out += "],\"px\":[";
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) out += ',';
    out += data.pin_x[k];
    page.Piece();
  }
  out += "],\"py\":[";
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) out += ',';
    out += data.pin_y[k];
    page.Piece();
  }
  out += "],\"pl\":[";
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) out += ',';
    AppendNumber(out, data.pin_label[k]);
    page.Piece();
  }
  // One character per place: "1" where a net begins.
  out += "],\"pn\":\"";
  for (std::size_t k = 0; k < count; ++k) {
    out += data.starts_net[k] ? '1' : '0';
    page.Piece();
  }
  // A wire mostly starts where the one before it ended and ends at the next
  // place; its wire number mostly is the one before it (0).
  out += "\",\"wf\":[";
  previous = 0;
  for (std::size_t w = 0; w < data.wires.size(); ++w) {
    if (w > 0) out += ',';
    AppendNumber(out, static_cast<std::int64_t>(data.wires[w].from) - previous);
    previous = data.wires[w].to;
    page.Piece();
  }
  out += "],\"wt\":[";
  for (std::size_t w = 0; w < data.wires.size(); ++w) {
    if (w > 0) out += ',';
    AppendNumber(out, static_cast<std::int64_t>(data.wires[w].to) - data.wires[w].from);
    page.Piece();
  }
  out += "],\"ww\":[";
  for (std::size_t w = 0; w < data.wires.size(); ++w) {
    if (w > 0) out += ',';
    if (w > 0 && data.wires[w].wire_number == data.wires[w - 1].wire_number) {
      out += '0';
    } else {
      AppendSjisJson(out, data.wires[w].wire_number);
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
    for (char c : data.labels[data.pin_label[pin.place]]) {
      if (c == '\t') {
        out += ' ';
      } else {
        AppendHtml(out, std::string_view(&c, 1));
      }
    }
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
  out += "</h1><p>";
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
