// Link lists: for each cross-reference code, the sub-nets its rows tie
// together. A code and a sub-net are each one whole token, quotes kept: a
// comma in either is an ordinary character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One row with a cross-reference code, tokens with their quotes.
struct CodedRow {
  std::string code;
  std::string subnet;
  // Only where codes left without a partner are looked for: the PAGE token,
  // then, where the picture shows those codes at their connectors, the LOC_X
  // and LOC_Y tokens, one after another (a token holds no quote inside).
  std::string page;
  bool in_header = false;    // a header line or the title row: never a finding
  std::int64_t record = -1;  // the pin it was loaded as, or -1
};

// A code's entry, shared by codes that differ only in letter case: how its
// first row began it, and whether a sub-net other than that row's came.
struct LinkEntry {
  std::string code;
  std::string primary;  // the first row's sub-net
  std::string page;
  bool in_header = false;
  bool several_subnets = false;
};

// The entries in the order their codes first come.
using LinkTable = std::vector<LinkEntry>;
