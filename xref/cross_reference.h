// The cross-reference pre-pass: rows that share a cross-reference code are
// given the one SUBNET that stands for their joined net. The rows are noted
// as the pin list is read; the join then names every sub-net at once, and
// the joined text of a line is made only where someone needs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/disk.h"
#include "settings/profile.h"
#include "xref/link_table.h"

// Positions of NX_REF_CODE and SUBNET among the profile's input columns;
// false unless both are there.
bool FindCrossReferenceColumns(const SettingsProfile& profile, int& code_index, int& subnet_index);

// Where the pre-pass finds what it reads in a line's tokens.
struct CrossReferenceColumns {
  std::size_t code = 0;
  std::size_t subnet = 0;
  std::size_t page = SIZE_MAX;  // none, or the check of unpaired codes is off
  // LOC_X and LOC_Y, where the picture shows unpaired codes at their rows.
  std::size_t x = SIZE_MAX;
  std::size_t y = SIZE_MAX;
  std::size_t header_lines = 0;  // lines at the start of the file that loading skips
  // Lines with too few tokens are copied as they are.
  bool IsRow(std::size_t token_count) const { return token_count > code && token_count > subnet; }
};

// The columns of the profile, or none when it lacks NX_REF_CODE or SUBNET.
std::optional<CrossReferenceColumns> CrossReferenceColumnsOf(const SettingsProfile& profile);

// The tokens of one line: views into it, so that a row costs no allocation.
using Tokens = std::vector<std::string_view>;

// The coded row a row's tokens make, if its NX_REF_CODE holds a code.
bool IsCodedRow(const Tokens& tokens, const CrossReferenceColumns& columns);
void AddCodedRow(const Tokens& tokens, const CrossReferenceColumns& columns, bool in_header,
                 CodedRows& rows);

// The text between the second and third double quote, if the line has three:
// what joined rows are rebuilt with between their tokens.
std::string SeparatorOf(std::string_view line);

// A cross-reference code that was collected on one sub-net only, as written
// on its first row, with that row's PAGE, and its LOC_X and LOC_Y where the
// picture asked for them.
struct UnpairedCode {
  std::string code;
  std::string page;
  std::optional<std::pair<std::string, std::string>> position;
};

// What the join makes of the coded rows, which it keeps: the SUBNET token of
// every row.
class JoinedSubnets {
 public:
  JoinedSubnets(CodedRows rows, std::string separator);
  JoinedSubnets(JoinedSubnets&&) noexcept;
  ~JoinedSubnets();

  // The row's joined SUBNET token where it is not the row's own; none when
  // the row keeps its own. The result outlives the row.
  std::optional<std::string_view> Renamed(std::string_view code, std::string_view subnet) const;
  // The same for coded row `row`, without a lookup.
  std::optional<std::string_view> RenamedCodedRow(std::size_t row) const;

  const CodedRows& coded_rows() const;

  const std::string& separator() const;

  // Codes whose entry never got a second sub-net, header rows left out.
  std::vector<UnpairedCode> UnpairedCodes() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Joins the coded rows the read noted, in file order.
JoinedSubnets JoinCrossReferences(CodedRows rows, std::string separator);

// Appends the joined form of `line` (one line as the text reader gives it)
// to `out`: a line with too few tokens as it is, a row with its tokens in
// order, the separator between each two and an LF after the last.
void AppendJoinedLine(std::string_view line, const CrossReferenceColumns& columns,
                      const JoinedSubnets& joined, std::string& out);
