// Link lists: for each cross-reference code, the sub-nets it ties together.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The code and its sub-nets as comma-separated tokens, quotes kept:
// "code,sub,sub," as collected, "code,sub,sub" once joining rewrote it.
using LinkEntry = std::string;
using LinkTable = std::vector<LinkEntry>;

// Code token -> the sub-net token every row with that exact code receives.
using CodeMap = std::unordered_map<std::string, std::string>;

// The entry's text before its first comma; empty without a comma.
std::string_view CodePart(std::string_view entry);

// Records `subnet` under the first entry whose code part equals `code`
// ignoring letter case, or in a new entry at the end. A sub-net the entry
// already lists is appended again. Empty tokens are ignored.
void AddLink(LinkTable& table, std::string_view code, std::string_view subnet);

// The primary sub-net of the first entry that lists `subnet` after its
// primary (exact bytes), or an empty text.
std::string FindPrimarySubnet(const LinkTable& table, std::string_view subnet);

// The same answers as FindPrimarySubnet, from a table that no longer changes,
// without walking the whole table for every question. Answers are views into
// the table, valid while it lives unchanged.
class PrimarySubnetIndex {
 public:
  explicit PrimarySubnetIndex(const LinkTable& table);
  std::string_view Find(std::string_view subnet) const;

 private:
  const LinkTable& table_;
  // Each text that stands between two commas after an entry's primary ->
  // that entry's primary, for the first such entry; views into the table.
  std::unordered_map<std::string_view, std::string_view> primary_by_item_;
};
