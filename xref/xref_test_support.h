// The plainest transcriptions of collecting, joining and rewriting, for the
// tests and fuzzers that hold the fast pre-pass against them: every entry
// compared with every later one, every lookup a walk through the table.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "xref/join.h"
#include "xref/link_table.h"
#include "xref/tokenize.h"

struct PlainLinks {
  CodeMap code_map;
  LinkTable table;
  OpeningSubnets opening;
};

// One coded row met while collecting.
inline void PlainCollectRow(PlainLinks& links, const std::string& code, const std::string& subnet) {
  if (links.code_map.count(code)) {
    for (LinkEntry& entry : links.table) {
      if (EqualsIgnoringCase(CodePart(entry), code)) {
        entry += subnet + ",";
        break;
      }
    }
  } else {
    links.code_map[code] = subnet;
    const std::size_t entries = links.table.size();
    AddLink(links.table, code, subnet);
    if (links.table.size() > entries) links.opening.push_back(subnet);
  }
}

// The primary sub-net of the first entry that lists `subnet` after its
// primary (exact bytes), or an empty text: the search of an entry without
// its primary.
inline std::string FindPrimarySubnet(const LinkTable& table, std::string_view subnet) {
  LinkTable without_primaries;
  std::vector<std::string_view> primaries;
  for (const LinkEntry& entry : table) {
    std::string_view primary;
    std::string_view after;  // from the comma after the primary
    std::ptrdiff_t first = FindCharFrom(0, entry, ',');
    if (first >= 0) {
      std::string_view rest = std::string_view(entry).substr(first + 1);
      std::ptrdiff_t second = FindCharFrom(0, rest, ',');
      if (second >= 0) {
        primary = rest.substr(0, second);
        after = rest.substr(second);
      }
    }
    // An entry with fewer than two commas lists nothing after a primary.
    without_primaries.push_back(after.empty() ? std::string()
                                              : std::string(CodePart(entry)) + std::string(after));
    primaries.push_back(primary);
  }
  std::ptrdiff_t k = FindListingEntry(without_primaries, subnet);
  return k < 0 ? std::string() : std::string(primaries[k]);
}

// The step-by-step joining of entries: each later entry that shares a
// sub-net with an earlier one takes that one's primary, carried one step.
inline void PlainJoin(LinkTable& table, CodeMap& code_map) {
  std::vector<std::string> a;
  std::vector<std::string> b;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (SplitCommaList(table[i], a) < 2) continue;
    for (std::size_t j = 1; j < a.size(); ++j) {
      for (std::size_t k = i + 1; k < table.size(); ++k) {
        SplitCommaList(table[k], b);
        for (std::size_t m = 1; m < b.size(); ++m) {
          if (!EqualsIgnoringCase(a[j], b[m])) continue;
          if (code_map.count(b[0])) {
            code_map[b[0]] = a[1];
            std::string text = b[0] + "," + a[1];
            for (std::size_t n = 2; n < b.size(); ++n) text += "," + b[n];
            table[k] = text;
          }
          break;
        }
      }
    }
  }
}

// The joined nets: entries that share an item after their codes (ignoring
// letter case) put together until nothing changes; a net is known by its
// first entry, and named from it.
struct PlainNets {
  std::vector<int> net_of_entry;  // the net's first entry; -1 without items after the code
  std::vector<std::string> name_of_entry;
};

inline PlainNets PlainJoinNets(const LinkTable& table, const OpeningSubnets& opening) {
  PlainNets nets;
  std::vector<std::vector<std::string>> items(table.size());
  for (std::size_t k = 0; k < table.size(); ++k) {
    bool listed = SplitCommaList(table[k], items[k]) >= 2;
    nets.net_of_entry.push_back(listed ? static_cast<int>(k) : -1);
  }
  auto share = [&](std::size_t i, std::size_t k) {
    for (std::size_t a = 1; a < items[i].size(); ++a) {
      for (std::size_t b = 1; b < items[k].size(); ++b) {
        if (EqualsIgnoringCase(items[i][a], items[k][b])) return true;
      }
    }
    return false;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < table.size(); ++i) {
      for (std::size_t k = i + 1; k < table.size(); ++k) {
        int a = nets.net_of_entry[i];
        int b = nets.net_of_entry[k];
        if (a < 0 || b < 0 || a == b || !share(i, k)) continue;
        for (int& net : nets.net_of_entry) {
          if (net == std::max(a, b)) net = std::min(a, b);
        }
        changed = true;
      }
    }
  }
  for (std::size_t k = 0; k < table.size(); ++k) {
    int first = nets.net_of_entry[k];
    std::string name;
    if (first >= 0) {
      name = static_cast<std::size_t>(first) < opening.size() ? opening[first] : items[first][1];
    }
    nets.name_of_entry.push_back(name);
  }
  return nets;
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
  const LinkTable collected = links.table;
  const PlainNets nets = PlainJoinNets(collected, links.opening);
  const CodeMap first_subnets = links.code_map;
  PlainJoin(links.table, links.code_map);
  std::map<int, std::set<std::string>> stepped_subnets;  // by net
  std::string out;
  for (const std::string& line : lines) {
    SplitQuotedTokens(line, tokens);
    if (tokens.size() <= code_index || tokens.size() <= subnet_index) {
      out += line;
      continue;
    }
    std::string& subnet = tokens[subnet_index];
    const std::string& code = tokens[code_index];
    int net = -1;
    std::string joined = subnet;
    std::string stepped = subnet;
    if (code.size() > 2) {
      std::vector<std::string> pieces;
      SplitCommaList(first_subnets.at(code), pieces);
      for (std::size_t k = 0; k < collected.size() && net < 0 && !pieces.empty(); ++k) {
        std::vector<std::string> items;
        SplitCommaList(collected[k], items);
        for (std::size_t m = 1; m < items.size(); ++m) {
          if (EqualsIgnoringCase(items[m], pieces[0])) net = nets.net_of_entry[k];
        }
      }
      stepped = links.code_map.at(code);
    } else {
      std::ptrdiff_t entry = FindListingEntry(collected, subnet);
      if (entry >= 0) net = nets.net_of_entry[entry];
      if (std::string f = FindPrimarySubnet(collected, subnet); !f.empty()) {
        std::string g = FindPrimarySubnet(links.table, f);
        stepped = g.empty() ? f : g;
      }
    }
    if (net >= 0) {
      joined = nets.name_of_entry[net];
      stepped_subnets[net].insert(stepped);
    }
    subnet = step_by_step ? stepped : joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) out += (i ? separator : "") + tokens[i];
    out += "\n";
  }
  if (whole) {
    *whole = true;
    for (const auto& [net, subnets] : stepped_subnets) *whole = *whole && subnets.size() == 1;
  }
  std::string on_disk;
  for (char byte : out) on_disk += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  return on_disk;
}
