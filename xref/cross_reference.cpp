#include "xref/cross_reference.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/encoding.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "run/message.h"
#include "run/report.h"
#include "xref/join.h"
#include "xref/link_table.h"
#include "xref/tokenize.h"

namespace {

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

// What the first read of the pin list learns.
struct Collected {
  std::string separator;
  CodeMap code_map;
  LinkTable link_table;
  // Case-folded code part -> first entry with it, so a row finds its entry
  // without walking the table. Code parts never change while collecting.
  std::unordered_map<std::string, std::size_t> entry_by_code;
};

// The first entry whose code part equals the code ignoring letter case.
LinkEntry* FindEntry(Collected& collected, const std::string& code) {
  auto it = collected.entry_by_code.find(FoldCase(code));
  return it == collected.entry_by_code.end() ? nullptr : &collected.link_table[it->second];
}

// AddLink, with the entry found through the index.
void AddCollectedLink(Collected& collected, const std::string& code, const std::string& subnet) {
  if (code.empty() || subnet.empty()) return;
  if (LinkEntry* entry = FindEntry(collected, code)) {
    entry->append(subnet);
    *entry += ',';
    return;
  }
  collected.link_table.push_back(code + ',' + subnet + ',');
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

struct Columns {
  std::size_t code;
  std::size_t subnet;
  // Pass-through lines lack a token at one of the two indexes.
  bool IsRow(const Tokens& tokens) const { return tokens.size() > code && tokens.size() > subnet; }
};

bool IsCodedRow(const Tokens& tokens, const Columns& columns) {
  return tokens[columns.code].size() > 2;  // the quotes hold a code
}

// False on a read error.
bool Collect(TextReader& input, const Columns& columns, Collected& collected) {
  std::string line;
  Tokens tokens;
  while (input.ReadLine(line)) {
    if (collected.separator.empty()) collected.separator = SeparatorOf(line);
    // Collecting reads no token past the code and the sub-net.
    SplitQuotedTokens(line, tokens, std::max(columns.code, columns.subnet) + 1);
    if (!columns.IsRow(tokens) || !IsCodedRow(tokens, columns)) continue;
    const std::string code(tokens[columns.code]);
    const std::string subnet(tokens[columns.subnet]);
    if (collected.code_map.count(code)) {
      // A code holding a comma has no entry of its own: nothing is added.
      if (LinkEntry* entry = FindEntry(collected, code)) {
        entry->append(subnet);
        *entry += ',';
      }
    } else {
      collected.code_map.emplace(code, subnet);
      AddCollectedLink(collected, code, subnet);
    }
  }
  return !input.Failed();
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

// False on a read error; a write error shows at Finish.
bool Rewrite(TextReader& input, TextWriter& output, const Columns& columns,
             const std::string& separator, const CodeMap& code_map,
             const LinkTable& collected_link_table, const LinkTable& link_table) {
  PrimarySubnetIndex collected_primaries(collected_link_table);
  PrimarySubnetIndex joined_primaries(link_table);
  std::string line;
  Tokens tokens;
  std::string code;
  std::string row;
  while (input.ReadLine(line) && !output.Failed()) {
    SplitQuotedTokens(line, tokens);
    if (!columns.IsRow(tokens)) {
      output.Write(line);
      continue;
    }
    // The new sub-net is a view into the map or a link table, which outlive the row.
    std::string_view& subnet = tokens[columns.subnet];
    const std::string_view read = subnet;
    if (IsCodedRow(tokens, columns)) {
      code.assign(tokens[columns.code]);
      auto it = code_map.find(code);
      if (it != code_map.end()) subnet = it->second;
    } else if (std::string_view first = collected_primaries.Find(subnet); !first.empty()) {
      std::string_view joined = joined_primaries.Find(first);
      subnet = joined.empty() ? first : joined;
    }
    const bool replaced = subnet.data() != read.data();
    RebuildRow(tokens, separator, replaced ? columns.subnet : tokens.size(), row);
    output.Write(row);
  }
  return !input.Failed();
}

// Collecting, joining and rewriting; false on a read error.
bool CopyJoined(TextReader& input, TextWriter& output, const Columns& columns) {
  Collected collected;
  if (!Collect(input, columns, collected) || !input.Seek(0)) return false;
  const LinkTable collected_link_table = collected.link_table;
  JoinLinkEntries(collected.link_table, collected.code_map);
  return Rewrite(input, output, columns, collected.separator, collected.code_map,
                 collected_link_table, collected.link_table);
}

}  // namespace

bool FindCrossReferenceColumns(const SettingsProfile& profile, int& code_index, int& subnet_index) {
  code_index = -1;
  subnet_index = -1;
  const ColumnList& columns = InputColumnList(profile);
  for (int i = 0; i < ColumnCount(columns); ++i) {
    if (EqualsAsciiNoCase(ColumnName(columns, i), "NX_REF_CODE")) code_index = i;
    if (EqualsAsciiNoCase(ColumnName(columns, i), "SUBNET")) subnet_index = i;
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

  const Columns columns{static_cast<std::size_t>(code_index),
                        static_cast<std::size_t>(subnet_index)};
  bool complete = false;
  try {
    complete = CopyJoined(*input, *output, columns);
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
