#include "xref/cross_reference.h"

#include <new>
#include <unordered_map>
#include <utility>

#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "settings/ascii.h"
#include "xref/join.h"
#include "xref/link_table.h"
#include "xref/tokenize.h"

namespace {

// A token's value, or empty for no token.
std::string Unquoted(std::string_view token) {
  return token.empty() ? std::string() : std::string(TokenText(token));
}

// A NX_REF_CODE token whose quotes hold a code.
bool HoldsCode(std::string_view code_token) { return code_token.size() > 2; }

// The joined SUBNET of a row whose net is named `name` (empty for none),
// where it differs from the row's own: the same bytes stay the row's own, so
// that the row is written as read.
std::optional<std::string_view> RenamedTo(std::string_view name, std::string_view subnet) {
  if (name.empty() || name == subnet) return std::nullopt;
  return name;
}

// The tokens in order, the separator between each two, an LF after the last.
// Most rows already read so: where the next token follows in the line after
// exactly the separator, the line's bytes are copied as one stretch. Token
// `outside` is not in the line.
void RebuildRow(const Tokens& tokens, std::string_view separator, std::size_t outside,
                std::string& row) {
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

}  // namespace

// The nets joined from the coded rows, and what joined rows are rebuilt with.
struct JoinedSubnets::State {
  State(CodedRows rows, std::string separator_in)
      : separator(std::move(separator_in)), nets(std::move(rows)) {}
  std::string separator;
  JoinedNets nets;
};

JoinedSubnets::JoinedSubnets(CodedRows rows, std::string separator)
    : state_(std::make_unique<State>(std::move(rows), std::move(separator))) {}

JoinedSubnets::JoinedSubnets(JoinedSubnets&&) noexcept = default;
JoinedSubnets::~JoinedSubnets() = default;

std::optional<std::string_view> JoinedSubnets::Renamed(std::string_view code,
                                                       std::string_view subnet) const {
  return RenamedTo(
      HoldsCode(code) ? state_->nets.NameOfCode(code) : state_->nets.NameOfListed(subnet), subnet);
}

std::optional<std::string_view> JoinedSubnets::RenamedCodedRow(std::size_t row) const {
  return RenamedTo(state_->nets.NameOfRow(row), state_->nets.rows()[row].subnet);
}

const CodedRows& JoinedSubnets::coded_rows() const { return state_->nets.rows(); }

const std::string& JoinedSubnets::separator() const { return state_->separator; }

std::vector<UnpairedCode> JoinedSubnets::UnpairedCodes() const {
  std::vector<UnpairedCode> codes;
  for (const LinkEntry& entry : state_->nets.links()) {
    const CodedRow first = state_->nets.rows()[entry.first_row];
    if (first.in_header || entry.several_subnets) continue;
    UnpairedCode code{Unquoted(first.code), Unquoted(first.page), {}};
    // LOC_X and LOC_Y are kept as whole tokens, with their quotes, or not at all.
    if (!first.x.empty()) code.position.emplace(Unquoted(first.x), Unquoted(first.y));
    codes.push_back(std::move(code));
  }
  return codes;
}

JoinedSubnets JoinCrossReferences(CodedRows rows, std::string separator) {
  return JoinedSubnets(std::move(rows), std::move(separator));
}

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

std::optional<CrossReferenceColumns> CrossReferenceColumnsOf(const SettingsProfile& profile) {
  int code_index = -1;
  int subnet_index = -1;
  if (!FindCrossReferenceColumns(profile, code_index, subnet_index)) return std::nullopt;
  CrossReferenceColumns columns{static_cast<std::size_t>(code_index),
                                static_cast<std::size_t>(subnet_index)};
  const HeaderSection& header = HeaderSectionOf(profile);
  columns.header_lines =
      static_cast<std::size_t>(HeaderLineCount(header)) + (HasTitleRow(header) ? 1 : 0);
  if (ChecksSectionOf(profile).cross_references) {
    // The sheet of a code's first row, for the finding; the first PAGE column, as loading takes it.
    const ColumnList& names = InputColumnList(profile);
    for (int i = 0; i < ColumnCount(names); ++i) {
      if (EqualsIgnoringAsciiCase(ColumnName(names, i), "PAGE")) {
        columns.page = static_cast<std::size_t>(i);
        break;
      }
    }
    // The picture shows such a code at its row, by the first LOC_X and LOC_Y.
    for (int i = ColumnCount(names) - 1; i >= 0 && PictureSectionOf(profile).write; --i) {
      if (EqualsIgnoringAsciiCase(ColumnName(names, i), "LOC_X"))
        columns.x = static_cast<std::size_t>(i);
      if (EqualsIgnoringAsciiCase(ColumnName(names, i), "LOC_Y"))
        columns.y = static_cast<std::size_t>(i);
    }
    if (columns.page == SIZE_MAX || columns.x == SIZE_MAX || columns.y == SIZE_MAX) {
      columns.x = columns.y = SIZE_MAX;
    }
  }
  return columns;
}

bool IsCodedRow(const Tokens& tokens, const CrossReferenceColumns& columns) {
  return columns.IsRow(tokens.size()) && HoldsCode(tokens[columns.code]);
}

void AddCodedRow(const Tokens& tokens, const CrossReferenceColumns& columns, bool in_header,
                 CodedRows& rows) {
  const std::string_view code = tokens[columns.code];
  const std::string_view subnet = tokens[columns.subnet];
  const std::string_view page = columns.page < tokens.size() ? tokens[columns.page] : "";
  // Kept only where all three are whole tokens, so that they stay apart.
  auto whole = [&tokens](std::size_t column) {
    return column < tokens.size() && tokens[column].size() >= 2 && tokens[column].front() == '"' &&
           tokens[column].back() == '"';
  };
  CodedRow row{.code = code, .subnet = subnet, .page = page, .in_header = in_header};
  if (whole(columns.page) && whole(columns.x) && whole(columns.y)) {
    row.x = tokens[columns.x];
    row.y = tokens[columns.y];
  }
  rows.Add(row);
}

std::string SeparatorOf(std::string_view line) {
  std::ptrdiff_t first = FindCharFrom(0, line, '"');
  if (first < 0) return {};
  std::ptrdiff_t second = FindCharFrom(first + 1, line, '"');
  if (second < 0) return {};
  std::ptrdiff_t third = FindCharFrom(second + 1, line, '"');
  if (third < 0) return {};
  return std::string(line.substr(second + 1, third - second - 1));
}

void AppendJoinedLine(std::string_view line, const CrossReferenceColumns& columns,
                      const JoinedSubnets& joined, std::string& out) {
  thread_local Tokens tokens;
  SplitQuotedTokens(line, tokens);
  if (!columns.IsRow(tokens.size())) {
    out += line;
    return;
  }
  const std::optional<std::string_view> renamed =
      joined.Renamed(tokens[columns.code], tokens[columns.subnet]);
  if (renamed) tokens[columns.subnet] = *renamed;
  RebuildRow(tokens, joined.separator(), renamed ? columns.subnet : tokens.size(), out);
}
