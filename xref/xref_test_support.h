// The plainest transcription of collecting, joining and rewriting, for the
// tests and fuzzers that hold the fast pre-pass against it: every entry
// compared with every later one, every lookup a walk through the table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "xref/link_table.h"
#include "xref/tokenize.h"

struct PlainLinks {
  CodeMap code_map;
  LinkTable table;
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
    AddLink(links.table, code, subnet);
  }
}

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

// The whole pre-pass on the lines as the text reader gives them; the result
// as it lies on the disk (each LF written as CR LF).
inline std::string PlainPrePass(const std::vector<std::string>& lines, std::size_t code_index,
                                std::size_t subnet_index) {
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
  PlainJoin(links.table, links.code_map);
  std::string out;
  for (const std::string& line : lines) {
    SplitQuotedTokens(line, tokens);
    if (tokens.size() <= code_index || tokens.size() <= subnet_index) {
      out += line;
      continue;
    }
    std::string& subnet = tokens[subnet_index];
    if (tokens[code_index].size() > 2) {
      if (links.code_map.count(tokens[code_index])) subnet = links.code_map[tokens[code_index]];
    } else if (std::string f = FindPrimarySubnet(collected, subnet); !f.empty()) {
      std::string g = FindPrimarySubnet(links.table, f);
      subnet = g.empty() ? f : g;
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) out += (i ? separator : "") + tokens[i];
    out += "\n";
  }
  std::string on_disk;
  for (char byte : out) on_disk += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
  return on_disk;
}
