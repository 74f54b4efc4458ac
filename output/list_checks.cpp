/*
 * Compares a pin list's text and columns with what the profile expects and passes the mismatches
 * to a FindingSink, without a place. TakeListText runs once the list is read and keeps the text
 * that CheckTitleRow and CheckEncoding look at, while CheckOutputColumns works from the profile
 * and column layout alone. The checks share no state, so they can run in any order.
 */
#include "output/list_checks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/encoding.h"
#include "platform/utf8.h"
#include "report/message.h"
#include "settings/ascii.h"
#include "xref/tokenize.h"

ListText TakeListText(const SettingsProfile& profile, NotedRows& rows) {
  ListText list;
  const HeaderSection& header = HeaderSectionOf(profile);
  // The title row comes right after the header lines: with 2 of them it is header_lines[2]. A list
  // that ends sooner leaves title_row unset, which CheckTitleRow accepts silently.
  const auto title = static_cast<std::size_t>(HeaderLineCount(header));
  if (HasTitleRow(header) && title < rows.header_lines.size()) {
    list.title_row = rows.header_lines[title];
  }
  list.head = std::move(rows.head);
  return list;
}

void CheckOutputColumns(const SettingsProfile& profile, const ColumnLayout& layout,
                        const FindingSink& found) {
  const OutputSection& output = OutputSectionOf(profile);
  std::vector<std::string_view> told;
  for (int g = 0; g < kGroupCount; ++g) {
    const int kind = layout.output_group_kinds[g];
    const ColumnList& columns = GroupColumns(output, kind);
    for (int i = 0; i < ColumnCount(columns); ++i) {
      const std::string& name = ColumnName(columns, i);
      if (InputColumnIndex(layout, name) >= 0 ||
          std::find(told.begin(), told.end(), name) != told.end()) {
        continue;
      }
      // Remembered by name alone, so a column lacking in two groups is told with the kind of the
      // group that comes first.
      told.push_back(name);
      found(FillMessage(kUnknownOutputColumn, {name, std::to_string(kind)}), kNoPlace);
    }
  }
}

void CheckTitleRow(const SettingsProfile& profile, const std::optional<std::string>& title_row,
                   const FindingSink& found) {
  if (!HasTitleRow(HeaderSectionOf(profile)) || !title_row) return;
  std::vector<std::string_view> tokens;
  SplitQuotedTokens(*title_row, tokens);
  if (tokens.empty()) return;
  const std::vector<std::string>& names = InputColumnList(profile).names;
  for (std::size_t i = 0; i < std::max(tokens.size(), names.size()); ++i) {
    const std::string_view got = i < tokens.size() ? TokenText(tokens[i]) : std::string_view();
    const std::string_view want = i < names.size() ? std::string_view(names[i]) : "";
    if (!EqualsIgnoringAsciiCase(got, want)) {
      found(FillMessage(kTitleRowDiffers, {got, want, std::to_string(i + 1)}), kNoPlace);
      // One finding is enough, since a single missing column shifts all those after it.
      return;
    }
  }
}

bool LooksLikeUtf8(std::string_view head) {
  // Cut at a line end, so that no character is cut; a shorter head is the whole file.
  if (head.size() >= kHeadBytes) {
    const std::size_t end = head.rfind('\n');
    if (end != std::string_view::npos) head = head.substr(0, end + 1);
  }
  bool several_bytes = false;
  for (std::size_t i = 0; i < head.size();) {
    const std::size_t length = Utf8CharacterLength(head.substr(i));
    if (length == 0) return false;
    several_bytes = several_bytes || length > 1;
    i += length;
  }
  // The conversion is tried last, on the trimmed head, because a character cut at its end could
  // make it fail too.
  return several_bytes && !ConvertsFromShiftJis(head);
}

void CheckEncoding(std::string_view head, const FindingSink& found) {
  if (LooksLikeUtf8(head)) found(kListInUtf8, kNoPlace);
}
