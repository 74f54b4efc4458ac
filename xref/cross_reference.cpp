#include "xref/cross_reference.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/background.h"
#include "platform/encoding.h"
#include "platform/large_pages.h"
#include "platform/stretch_writer.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "run/message.h"
#include "run/report.h"
#include "settings/ascii.h"
#include "xref/join.h"
#include "xref/link_table.h"
#include "xref/tokenize.h"

namespace {

// One coded row as collecting meets it.
struct CodedRow {
  std::string code;
  std::string subnet;
  std::string page;  // only where codes left without a partner are looked for
  bool in_header = false;
};

// How an entry of the link table began, and whether a second sub-net came.
struct EntryStart {
  std::string code;
  std::string page;
  bool in_header = false;  // opened by a header line or the title row: no finding
  bool several_subnets = false;
};

// What the first read of the pin list learns.
struct Collected {
  std::string separator;
  CodeMap code_map;
  LinkTable link_table;
  OpeningSubnets opening;          // by entry
  std::vector<EntryStart> starts;  // by entry
  // Case-folded code part -> first entry with it, so a row finds its entry
  // without walking the table. Code parts never change while collecting.
  std::unordered_map<std::string, std::size_t> entry_by_code;
};

// The first entry whose code part equals the code ignoring letter case, or -1.
std::ptrdiff_t FindEntry(const Collected& collected, const std::string& code) {
  auto it = collected.entry_by_code.find(FoldCase(code));
  return it == collected.entry_by_code.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

void AppendToEntry(Collected& collected, std::size_t k, const std::string& subnet) {
  collected.link_table[k].append(subnet);
  collected.link_table[k] += ',';
  bool& several = collected.starts[k].several_subnets;
  if (!several && !EqualsIgnoringCase(subnet, collected.opening[k])) several = true;
}

// AddLink, with the entry found through the index.
void AddCollectedLink(Collected& collected, const CodedRow& row) {
  if (row.code.empty() || row.subnet.empty()) return;
  if (std::ptrdiff_t k = FindEntry(collected, row.code); k >= 0) {
    AppendToEntry(collected, static_cast<std::size_t>(k), row.subnet);
    return;
  }
  collected.link_table.push_back(row.code + ',' + row.subnet + ',');
  collected.opening.push_back(row.subnet);
  collected.starts.push_back({row.code, row.page, row.in_header});
  collected.entry_by_code.emplace(FoldCase(CodePart(collected.link_table.back())),
                                  collected.link_table.size() - 1);
}

// The text between the second and third double quote, if the line has three.
std::string SeparatorOf(std::string_view line) {
  std::ptrdiff_t first = FindCharFrom(0, line, '"');
  if (first < 0) return {};
  std::ptrdiff_t second = FindCharFrom(first + 1, line, '"');
  if (second < 0) return {};
  std::ptrdiff_t third = FindCharFrom(second + 1, line, '"');
  if (third < 0) return {};
  return std::string(line.substr(second + 1, third - second - 1));
}

// The tokens of one line: views into it, so that a row costs no allocation.
using Tokens = std::vector<std::string_view>;

// Where the stretches of lines that two threads read begin.
using Cuts = std::vector<std::int64_t>;

struct Columns {
  std::size_t code;
  std::size_t subnet;
  std::size_t page = SIZE_MAX;   // none, or the check of unpaired codes is off
  std::size_t header_lines = 0;  // lines at the start of the file that loading skips
  // Pass-through lines lack a token at one of the two indexes.
  bool IsRow(const Tokens& tokens) const { return tokens.size() > code && tokens.size() > subnet; }
};

// A token's value: the text between its quotes.
std::string Unquoted(std::string_view token) {
  return token.size() >= 2 ? std::string(token.substr(1, token.size() - 2)) : std::string();
}

// A NX_REF_CODE token whose quotes hold a code.
bool HoldsCode(std::string_view code_token) { return code_token.size() > 2; }

bool IsCodedRow(const Tokens& tokens, const Columns& columns) {
  return HoldsCode(tokens[columns.code]);
}

// What collecting learns of a line, so that rewriting it needs no second
// split. A plain row is its tokens with one and the same text between each
// two and an LF after the last: rebuilt with that text as the separator, it
// comes out as it went in. Positions are 16-bit, which keeps the shapes of a
// million lines small: a longer line is split again when it is rewritten.
struct LineShape {
  enum Kind : std::uint8_t { kPassThrough, kPlainRow, kOtherRow };
  Kind kind = kOtherRow;
  std::uint16_t size =
      0;  // of the whole line; a line read otherwise the second time is split again
  std::uint16_t gap_begin = 0;
  std::uint16_t gap_size = 0;
  std::uint16_t code_begin = 0;
  std::uint16_t code_size = 0;
  std::uint16_t subnet_begin = 0;
  std::uint16_t subnet_size = 0;
};

LineShape ShapeOf(std::string_view line, const Tokens& tokens, const Columns& columns) {
  LineShape shape;
  if (line.size() > std::numeric_limits<std::uint16_t>::max()) return shape;
  shape.size = static_cast<std::uint16_t>(line.size());
  if (!columns.IsRow(tokens)) {
    shape.kind = LineShape::kPassThrough;
    return shape;
  }
  auto offset = [&line](const char* at) { return static_cast<std::uint16_t>(at - line.data()); };
  const std::string_view last = tokens.back();
  const char* last_end = last.data() + last.size();
  bool plain = tokens.front().data() == line.data() && last_end + 1 == line.data() + line.size() &&
               *last_end == '\n';
  std::string_view gap;
  for (std::size_t i = 1; plain && i < tokens.size(); ++i) {
    const char* end = tokens[i - 1].data() + tokens[i - 1].size();
    std::string_view between(end, static_cast<std::size_t>(tokens[i].data() - end));
    if (i == 1) gap = between;
    plain = between == gap;
  }
  shape.kind = plain ? LineShape::kPlainRow : LineShape::kOtherRow;
  shape.gap_begin = offset(gap.data() ? gap.data() : line.data());
  shape.gap_size = static_cast<std::uint16_t>(gap.size());
  shape.code_begin = offset(tokens[columns.code].data());
  shape.code_size = static_cast<std::uint16_t>(tokens[columns.code].size());
  shape.subnet_begin = offset(tokens[columns.subnet].data());
  shape.subnet_size = static_cast<std::uint16_t>(tokens[columns.subnet].size());
  return shape;
}

// What collecting learns of the lines one thread reads. A large file is read
// as stretches on two threads, each thread keeping what it learns in one
// table, so that a stretch costs no tables of its own. Each on a cache line
// of its own: the two threads grow theirs at once, line by line.
struct alignas(64) CollectedLines {
  std::vector<LineShape> shapes;  // one per line
  std::vector<CodedRow> coded_rows;
};

// One stretch's share of its thread's CollectedLines.
struct CollectedStretch {
  std::string separator;  // of its first line that has one
  std::size_t shapes_begin = 0, shapes_end = 0;
  std::size_t coded_begin = 0, coded_end = 0;
};

// False on a read error. `share_bytes` is about how much the thread reads in
// all, to size its tables once the first thousand lines tell the lines' size.
bool CollectStretch(TextReader& input, const Columns& columns, std::int64_t share_bytes,
                    CollectedLines& lines, CollectedStretch& stretch) {
  const std::int64_t start = input.Tell();
  stretch.shapes_begin = lines.shapes.size();
  stretch.coded_begin = lines.coded_rows.size();
  std::string line;
  Tokens tokens;
  while (input.ReadLine(line)) {
    if (stretch.separator.empty()) stretch.separator = SeparatorOf(line);
    SplitQuotedTokens(line, tokens);
    if (lines.shapes.size() == 1000) {
      TryReserveLarge(lines.shapes,
                      ExpectedLineCount(input, 1000, start, start + share_bytes) * 11 / 10);
    }
    const std::size_t line_index = lines.shapes.size() - stretch.shapes_begin;
    lines.shapes.push_back(ShapeOf(line, tokens, columns));
    if (!columns.IsRow(tokens) || !IsCodedRow(tokens, columns)) continue;
    lines.coded_rows.push_back(
        {std::string(tokens[columns.code]), std::string(tokens[columns.subnet]),
         columns.page < tokens.size() ? std::string(tokens[columns.page]) : std::string(),
         start == 0 && line_index < columns.header_lines});
  }
  stretch.shapes_end = lines.shapes.size();
  stretch.coded_end = lines.coded_rows.size();
  return !input.Failed();
}

// What collecting learns of the whole file.
struct CollectedFile {
  CollectedLines lines[2];  // by thread: even stretches, odd stretches
  std::vector<CollectedStretch> stretches;

  std::span<const LineShape> Shapes(std::size_t k) const {
    const CollectedStretch& stretch = stretches[k];
    return std::span<const LineShape>(lines[k % 2].shapes)
        .subspan(stretch.shapes_begin, stretch.shapes_end - stretch.shapes_begin);
  }
};

void AddCodedRow(Collected& collected, const CodedRow& row) {
  if (collected.code_map.try_emplace(row.code, row.subnet).second) {
    AddCollectedLink(collected, row);
  } else if (std::ptrdiff_t k = FindEntry(collected, row.code); k >= 0) {
    // A code holding a comma has no entry of its own: nothing is added.
    AppendToEntry(collected, static_cast<std::size_t>(k), row.subnet);
  }
}

// How reading a stretch ended.
enum class StretchEnd : std::uint8_t { kNotRead, kFailed, kFileGoesOn, kFileEnds };

StretchEnd EndOf(TextReader& reader, const Cuts& cuts, std::size_t k, bool read) {
  if (!read) return StretchEnd::kFailed;
  // A stretch that ends before its cut met a Ctrl-Z: the file ends there.
  return k + 1 < cuts.size() && reader.ReachedStop() ? StretchEnd::kFileGoesOn
                                                     : StretchEnd::kFileEnds;
}

// Collects every stretch of lines, the odd ones through `other` on another
// thread; false on a read error. `file` gets the stretches up to the one
// where the file ends.
bool Collect(TextReader& input, TextReader* other, const Cuts& cuts, const Columns& columns,
             Collected& collected, CollectedFile& file) {
  file.stretches.assign(cuts.size(), {});
  std::vector<StretchEnd> ends(cuts.size(), StretchEnd::kNotRead);
  const std::int64_t share_bytes = (input.FileSize() - cuts.front()) / (other ? 2 : 1);
  auto collect_every_other = [&](TextReader& reader, std::size_t first) {
    for (std::size_t k = first; k < cuts.size(); k += 2) {
      ReadStretch(reader, cuts, k);
      const bool read =
          CollectStretch(reader, columns, share_bytes, file.lines[first], file.stretches[k]);
      ends[k] = EndOf(reader, cuts, k, read);
      if (ends[k] != StretchEnd::kFileGoesOn) break;
    }
    return true;
  };
  if (other) {
    Background<bool> odd([&] { return collect_every_other(*other, 1); });
    collect_every_other(input, 0);
    odd.Wait();
  } else {
    collect_every_other(input, 0);
  }
  const std::size_t coded_count = file.lines[0].coded_rows.size() + file.lines[1].coded_rows.size();
  collected.code_map.reserve(coded_count);
  collected.entry_by_code.reserve(coded_count);
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    if (ends[k] == StretchEnd::kFailed) return false;
    const CollectedStretch& stretch = file.stretches[k];
    if (collected.separator.empty()) collected.separator = stretch.separator;
    const auto& coded_rows = file.lines[k % 2].coded_rows;
    for (std::size_t row = stretch.coded_begin; row < stretch.coded_end; ++row) {
      AddCodedRow(collected, coded_rows[row]);
    }
    if (ends[k] == StretchEnd::kFileEnds) {
      file.stretches.resize(k + 1);
      break;
    }
  }
  return true;
}

// The tokens in order, the separator between each two, an LF after the last.
// Most rows already read so: where the next token follows in the line after
// exactly the separator, the line's bytes are copied as one stretch. Token
// `outside` is not in the line.
void RebuildRow(const Tokens& tokens, std::string_view separator, std::size_t outside,
                std::string& row) {
  row.clear();
  std::size_t i = 0;
  while (i < tokens.size()) {
    if (i > 0) row += separator;
    std::size_t last = i;
    while (last + 1 < tokens.size() && last != outside && last + 1 != outside) {
      const char* end = tokens[last].data() + tokens[last].size();
      if (static_cast<std::size_t>(tokens[last + 1].data() - end) != separator.size() ||
          std::string_view(end, separator.size()) != separator) {
        break;
      }
      ++last;
    }
    const char* begin = tokens[i].data();
    row.append(begin, tokens[last].data() + tokens[last].size());
    i = last + 1;
  }
  row += '\n';
}

// The joined SUBNET of a row, or `subnet` itself when the row keeps its own.
// The result is a view into the map or the nets, which outlive the row.
// Asked from two threads at once, each with its own scratch text.
class NewSubnets {
 public:
  NewSubnets(const CodeMap& code_map, const JoinedNets& nets) : code_map_(code_map), nets_(nets) {}

  std::string_view For(std::string_view code, std::string_view subnet, std::string& scratch) const {
    if (HoldsCode(code)) {
      scratch.assign(code);
      auto it = code_map_.find(scratch);
      return it == code_map_.end() ? subnet : std::string_view(it->second);
    }
    std::string_view name = nets_.NameOfListed(subnet);
    // The same bytes stay the row's own, so that the row is written as read.
    return name.empty() || name == subnet ? subnet : name;
  }

 private:
  const CodeMap& code_map_;
  const JoinedNets& nets_;
};

// A plain row rebuilt is the row itself, but for its new sub-net.
bool IsRebuiltAsRead(const LineShape& shape, std::string_view line, std::string_view separator) {
  return shape.kind == LineShape::kPlainRow && shape.size == line.size() &&
         line.substr(shape.gap_begin, shape.gap_size) == separator;
}

// False on a read error; a write error shows at Finish.
bool Rewrite(TextReader& input, TextWriter& output, const Columns& columns,
             const std::string& separator, const NewSubnets& new_subnets,
             std::span<const LineShape> shapes) {
  std::string line;
  Tokens tokens;
  std::string row;
  std::string scratch;
  for (std::size_t n = 0; input.ReadLine(line) && !output.Failed(); ++n) {
    const LineShape* shape = n < shapes.size() ? &shapes[n] : nullptr;
    if (shape && shape->kind == LineShape::kPassThrough && shape->size == line.size()) {
      output.Write(line);
      continue;
    }
    if (shape && IsRebuiltAsRead(*shape, line, separator)) {
      const std::string_view read =
          std::string_view(line).substr(shape->subnet_begin, shape->subnet_size);
      const std::string_view code =
          std::string_view(line).substr(shape->code_begin, shape->code_size);
      const std::string_view subnet = new_subnets.For(code, read, scratch);
      if (subnet.data() == read.data()) {
        output.Write(line);
      } else {
        output.Write(std::string_view(line).substr(0, shape->subnet_begin));
        output.Write(subnet);
        output.Write(std::string_view(line).substr(shape->subnet_begin + shape->subnet_size));
      }
      continue;
    }
    SplitQuotedTokens(line, tokens);
    if (!columns.IsRow(tokens)) {
      output.Write(line);
      continue;
    }
    std::string_view& subnet = tokens[columns.subnet];
    const std::string_view read = subnet;
    subnet = new_subnets.For(tokens[columns.code], read, scratch);
    const bool replaced = subnet.data() != read.data();
    RebuildRow(tokens, separator, replaced ? columns.subnet : tokens.size(), row);
    output.Write(row);
  }
  return !input.Failed();
}

// Rewrites the stretches collected into `output` in order, on two threads;
// false on a read error.
bool RewriteAll(TextReader& input, TextReader* other, const Cuts& cuts, TextWriter& output,
                const Columns& columns, const Collected& collected, const JoinedNets& nets,
                const CollectedFile& file) {
  const NewSubnets new_subnets(collected.code_map, nets);
  // A stretch rewritten takes about its own size, and a CR per line more.
  const auto stretch_bytes =
      static_cast<std::size_t>((cuts.size() > 1 ? cuts[1] - cuts[0] : 0) / 16 * 17);
  return WriteStretchesInOrder(output, file.stretches.size(), stretch_bytes,
                               [&](std::size_t k, int thread, TextWriter& into) {
                                 TextReader& reader = thread == 0 || !other ? input : *other;
                                 ReadStretch(reader, cuts, k);
                                 return Rewrite(reader, into, columns, collected.separator,
                                                new_subnets, file.Shapes(k));
                               });
}

// Collecting, joining and rewriting; false on a read error.
bool CopyJoined(Run& run, const std::string& input_path, TextReader& input, TextWriter& output,
                const Columns& columns) {
  Cuts cuts = CutIntoStretches(input, run.stretch_bytes);
  std::unique_ptr<TextReader> other;
  if (cuts.size() > 1) other = OpenTextReader(run.disk, input_path);
  // Without a second reader, the file is one stretch.
  if (!other) cuts.resize(1);
  Collected collected;
  CollectedFile file;
  if (!Collect(input, other.get(), cuts, columns, collected, file)) return false;
  if (ChecksSectionOf(*run.profile).cross_references) {
    for (const EntryStart& start : collected.starts) {
      if (start.in_header || start.several_subnets) continue;
      run.unpaired_codes.push_back({Unquoted(start.code), Unquoted(start.page)});
    }
  }
  const JoinedNets nets(collected.link_table, collected.opening);
  NameJoinedCodes(nets, collected.code_map);
  return RewriteAll(input, other.get(), cuts, output, columns, collected, nets, file);
}

}  // namespace

bool FindCrossReferenceColumns(const SettingsProfile& profile, int& code_index, int& subnet_index) {
  code_index = -1;
  subnet_index = -1;
  const ColumnList& columns = InputColumnList(profile);
  for (int i = 0; i < ColumnCount(columns); ++i) {
    if (EqualsIgnoringAsciiCase(ColumnName(columns, i), "NX_REF_CODE")) code_index = i;
    if (EqualsIgnoringAsciiCase(ColumnName(columns, i), "SUBNET")) subnet_index = i;
    if (code_index != -1 && subnet_index != -1) return true;
  }
  return false;
}

bool JoinCrossReferences(Run& run, const std::string& input_path, const std::string& output_path) {
  int code_index = -1;
  int subnet_index = -1;
  if (!FindCrossReferenceColumns(*run.profile, code_index, subnet_index)) return false;
  std::unique_ptr<TextReader> input = OpenTextReader(run.disk, input_path);
  if (!input) return false;
  std::unique_ptr<TextWriter> output = OpenTextWriter(run.disk, output_path, WriteMode::kTruncate);
  if (!output) return false;

  Columns columns{static_cast<std::size_t>(code_index), static_cast<std::size_t>(subnet_index)};
  if (ChecksSectionOf(*run.profile).cross_references) {
    const HeaderSection& header = HeaderSectionOf(*run.profile);
    columns.header_lines =
        static_cast<std::size_t>(HeaderLineCount(header)) + (HasTitleRow(header) ? 1 : 0);
    // The sheet of a code's first row, for the finding; the first PAGE column, as loading takes it.
    const ColumnList& names = InputColumnList(*run.profile);
    for (int i = 0; i < ColumnCount(names); ++i) {
      if (EqualsIgnoringAsciiCase(ColumnName(names, i), "PAGE")) {
        columns.page = static_cast<std::size_t>(i);
        break;
      }
    }
  }
  bool complete = false;
  try {
    complete = CopyJoined(run, input_path, *input, *output, columns);
  } catch (const std::bad_alloc&) {
    // A partial copy must not stay behind; the run reports the shortage.
    output.reset();
    run.disk.Remove(output_path);
    throw;
  }
  input.reset();
  // The copy replaces the pin list, so it must be on the disk first.
  if (complete && output->Finish(/*sync=*/true)) return true;
  output.reset();  // closed before it is removed
  run.disk.Remove(output_path);
  ShowMessageBox(run, FillMessage(kCannotWrite, {SystemTextToMessage(output_path)}));
  return false;
}
