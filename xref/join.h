// Joining the collected link lists: sub-nets that one entry lists together,
// or that a chain of entries links, form one joined net, whatever order the
// pin list's rows come in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xref/link_table.h"

// For each entry of the link table, the sub-net it was opened with: the first
// sub-net of the code that opened it.
using OpeningSubnets = std::vector<std::string>;

class JoinedNets {
 public:
  // From the link table as collecting leaves it. Sub-nets are compared as the
  // link lists compare them, ignoring the case of ASCII letters. Each net is
  // named from its first entry: the sub-net that entry was opened with (or,
  // for a table without `opening`, the entry's first item after its code).
  // The table must outlive this object unchanged.
  JoinedNets(const LinkTable& collected, const OpeningSubnets& opening);

  // The name of the net of a code whose first sub-net is `first_subnet`;
  // empty when no entry lists it.
  std::string_view NameOfCode(std::string_view first_subnet) const;

  // The name of the net of a sub-net that an entry lists byte for byte; empty
  // when none does.
  std::string_view NameOfListed(std::string_view subnet) const;

 private:
  std::unordered_map<std::string, int> item_ids_;  // case-folded item -> id
  std::vector<int> nets_;                          // by item id: the net's id
  std::vector<std::string> names_;                 // by net id
  std::vector<int> entry_nets_;                    // by entry: its net's id, or -1
  ListingIndex listed_;
};

// Every code of the map takes the name of its first sub-net's joined net.
void NameJoinedCodes(const JoinedNets& nets, CodeMap& code_map);
