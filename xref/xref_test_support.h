// The plainest transcriptions of collecting, joining and rewriting, codes and
// sub-nets each taken as one whole text, for the tests and fuzzers that hold
// the fast pre-pass against them: every entry compared with every later one,
// every lookup a walk through the table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_mode_test_support.h"
#include "xref/tokenize.h"

// A code's entry: the code as first met, then the non-empty sub-net of each
// of its rows in file order (the first is the primary).
struct PlainEntry {
  std::string code;
  std::vector<std::string> subnets;
};

struct PlainLinks {
  // exact code -> the first non-empty sub-net of its rows, or empty
  std::map<std::string, std::string> code_map;
  std::vector<PlainEntry> table;
};

// One coded row met while collecting: codes equal ignoring letter case share
// an entry; an empty sub-net is none.
inline void PlainCollectRow(PlainLinks& links, const std::string& code, const std::string& subnet) {
  const bool none = subnet.size() <= 2;
  auto [spelling, fresh] = links.code_map.emplace(code, none ? "" : subnet);
  if (!fresh && spelling->second.empty() && !none) spelling->second = subnet;
  for (PlainEntry& entry : links.table) {
    if (EqualsIgnoringCase(entry.code, code)) {
      if (!none) entry.subnets.push_back(subnet);
      return;
    }
  }
  links.table.push_back({code, {}});
  if (!none) links.table.back().subnets.push_back(subnet);
}

// The entry of a code, by a walk through the table.
inline std::size_t PlainEntryOf(const PlainLinks& links, std::string_view code) {
  std::size_t k = 0;
  while (!EqualsIgnoringCase(links.table[k].code, code)) ++k;
  return k;
}

// The first entry that lists `subnet` byte for byte from position `from` of
// its sub-nets on, or -1.
inline std::ptrdiff_t PlainListingEntry(const std::vector<PlainEntry>& table,
                                        std::string_view subnet, std::size_t from = 0) {
  for (std::size_t k = 0; k < table.size(); ++k) {
    const std::vector<std::string>& subnets = table[k].subnets;
    if (std::find(subnets.begin() + std::min(from, subnets.size()), subnets.end(), subnet) !=
        subnets.end()) {
      return static_cast<std::ptrdiff_t>(k);
    }
  }
  return -1;
}

// The joined nets: entries that share a sub-net (ignoring letter case) put
// together until nothing changes; a net is known by its first entry, and
// named by that entry's primary. An entry without sub-nets names none.
struct PlainNets {
  std::vector<std::size_t> net_of_entry;
  std::vector<std::string> name_of_entry;
};

inline PlainNets PlainJoinNets(const std::vector<PlainEntry>& table) {
  PlainNets nets;
  for (std::size_t k = 0; k < table.size(); ++k) nets.net_of_entry.push_back(k);
  auto share = [&](std::size_t i, std::size_t k) {
    for (const std::string& a : table[i].subnets) {
      for (const std::string& b : table[k].subnets) {
        if (EqualsIgnoringCase(a, b)) return true;
      }
    }
    return false;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < table.size(); ++i) {
      for (std::size_t k = i + 1; k < table.size(); ++k) {
        std::size_t a = nets.net_of_entry[i];
        std::size_t b = nets.net_of_entry[k];
        if (a == b || !share(i, k)) continue;
        for (std::size_t& net : nets.net_of_entry) {
          if (net == std::max(a, b)) net = std::min(a, b);
        }
        changed = true;
      }
    }
  }
  for (std::size_t k = 0; k < table.size(); ++k) {
    const std::vector<std::string>& subnets = table[nets.net_of_entry[k]].subnets;
    nets.name_of_entry.push_back(subnets.empty() ? "" : subnets[0]);
  }
  return nets;
}

// The step-by-step joining of entries: each later entry that shares a
// sub-net with an earlier one takes that one's primary, carried one step.
inline void PlainJoin(std::vector<PlainEntry>& table,
                      std::map<std::string, std::string>& code_map) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::vector<std::string> a = table[i].subnets;
    for (const std::string& item : a) {
      for (std::size_t k = i + 1; k < table.size(); ++k) {
        for (const std::string& b : table[k].subnets) {
          if (!EqualsIgnoringCase(item, b)) continue;
          code_map[table[k].code] = a[0];
          table[k].subnets[0] = a[0];
          break;
        }
      }
    }
  }
}

// The primary of the first entry that lists `subnet` after its primary, or an empty text.
inline std::string PlainPrimaryOf(const std::vector<PlainEntry>& table, std::string_view subnet) {
  std::ptrdiff_t k = PlainListingEntry(table, subnet, 1);
  return k < 0 ? std::string() : table[k].subnets[0];
}

// The whole pre-pass on the lines as the text reader gives them; the result
// as it lies on the disk (each LF written as CR LF). Rows take their sub-nets
// from the joined nets, or, with `step_by_step`, as the step-by-step joining
// gives them; `whole` then tells whether that gave all rows of each joined
// net one sub-net.
inline std::string PlainPrePass(const std::vector<std::string>& lines, std::size_t code_index,
                                std::size_t subnet_index, bool step_by_step = false,
                                bool* whole = nullptr) {
  std::string separator;
  PlainLinks links;
  std::vector<std::string> tokens;
  for (const std::string& line : lines) {
    if (separator.empty()) {
      std::ptrdiff_t first = FindCharFrom(0, line, '"');
      std::ptrdiff_t second = first < 0 ? -1 : FindCharFrom(first + 1, line, '"');
      std::ptrdiff_t third = second < 0 ? -1 : FindCharFrom(second + 1, line, '"');
      if (third >= 0) separator = line.substr(second + 1, third - second - 1);
    }
    SplitQuotedTokens(line, tokens);
    if (tokens.size() <= code_index || tokens.size() <= subnet_index) continue;
    if (tokens[code_index].size() <= 2) continue;
    PlainCollectRow(links, tokens[code_index], tokens[subnet_index]);
  }
  const std::vector<PlainEntry> collected = links.table;
  const PlainNets nets = PlainJoinNets(collected);
  PlainLinks stepped_links = links;
  PlainJoin(stepped_links.table, stepped_links.code_map);
  std::map<std::size_t, std::set<std::string>> stepped_subnets;  // by net
  std::string out;
  for (const std::string& line : lines) {
    SplitQuotedTokens(line, tokens);
    if (tokens.size() <= code_index || tokens.size() <= subnet_index) {
      out += line;
      continue;
    }
    std::string& subnet = tokens[subnet_index];
    const std::string& code = tokens[code_index];
    std::ptrdiff_t entry = -1;
    std::string stepped = subnet;
    if (code.size() > 2) {
      entry = static_cast<std::ptrdiff_t>(PlainEntryOf(links, code));
      stepped = stepped_links.code_map.at(code);
      if (stepped.empty()) stepped = subnet;
    } else {
      entry = PlainListingEntry(collected, subnet);
      if (std::string f = PlainPrimaryOf(collected, subnet); !f.empty()) {
        std::string g = PlainPrimaryOf(stepped_links.table, f);
        stepped = g.empty() ? f : g;
      }
    }
    std::string joined = subnet;
    if (entry >= 0 && !nets.name_of_entry[entry].empty()) {
      joined = nets.name_of_entry[entry];
      stepped_subnets[nets.net_of_entry[entry]].insert(stepped);
    }
    subnet = step_by_step ? stepped : joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) out += (i ? separator : "") + tokens[i];
    out += "\n";
  }
  if (whole) {
    *whole = true;
    for (const auto& [net, subnets] : stepped_subnets) *whole = *whole && subnets.size() == 1;
  }
  return OnDisk(out);
}
