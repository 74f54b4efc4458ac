// Joining the collected link lists: a later entry that shares a sub-net with
// an earlier one takes the earlier one's primary sub-net.
#pragma once

#include "xref/link_table.h"

// For each entry i in table order, every later entry that lists any of entry
// i's sub-nets (ignoring letter case) and whose code is a key of `code_map`
// is rewritten to "code,primary of i,its other sub-nets", and its code is
// mapped to that primary. Entries and map must be as collecting leaves them
// from quoted tokens: then no two entries begin with the same key of the map,
// which the shortcut below relies on.
// Cost grows about linearly with the entries, through an index from sub-net
// to the entries that list it, instead of comparing every pair.
void JoinLinkEntries(LinkTable& table, CodeMap& code_map);
