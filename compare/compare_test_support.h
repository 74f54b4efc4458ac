// Profiles and From-To lists for the compare's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/encoding.h"
#include "settings/kvs_reader.h"

inline constexpr std::string_view kDefaultKvs =
    "[Files]\nWorkFile=FROMTO\nReportFile=FROMTO.LOG\n"
    "[Header]\nLine=FROM-TO LIST\nTitleRow=1\n"
    "[Input]\nColumn=SENBAN\nColumn=PAGE\nColumn=SUBNET\nColumn=LOC_X\nColumn=LOC_Y\n"
    "Column=SYMHANDLE\nColumn=PINNO\nColumn=IDENT\nColumn=BRANCHNO\nColumn=BRANCHINDEX\n"
    "Column=NX_REF_CODE\nColumn=SYMBOL\n"
    "[Output]\nNumbered=1\nFirstNumber=0001\nGroup=1\nGroup=2\nGroup=3\nGroup=0\n"
    "[Columns.1]\nColumn=SENBAN,Wire\n"
    "[Columns.2]\nColumn=SYMBOL,From\nColumn=PINNO,From pin\n"
    "[Columns.3]\nColumn=SYMBOL,To\nColumn=PINNO,To pin\n";

// The default list's start: its header line and title row.
inline constexpr std::string_view kDefaultListStart =
    "FROM-TO LIST\r\n\"No\"\t\"Wire\"\t\"From\"\t\"From pin\"\t\"To\"\t\"To pin\"\t\r\n";

inline SettingsProfile ProfileOf(std::string_view kvs) {
  SettingsProfile profile;
  EXPECT_EQ(ParseKvs(kvs, profile).error, KvsError::kNone) << kvs;
  return profile;
}

// A row as the writer writes it: each value quoted and followed by a tab.
inline std::string Row(const std::vector<std::string>& cells) {
  std::string row;
  for (const std::string& cell : cells) row += "\"" + cell + "\"\t";
  return row;
}

// Wires written "WIRE FROM FROMPIN TO TOPIN", one a text (UTF-8), as a
// default list (Shift-JIS) numbered from `first` (four digits).
inline std::string DefaultList(const std::vector<std::string>& wires, int first = 1) {
  std::string list(kDefaultListStart);
  int number = first;
  for (const std::string& wire : wires) {
    std::vector<std::string> cells;
    std::string digits = std::to_string(number++);
    cells.push_back(std::string(4 - std::min<std::size_t>(4, digits.size()), '0') + digits);
    std::size_t at = 0;
    while (at <= wire.size()) {
      std::size_t blank = std::min(wire.find(' ', at), wire.size());
      cells.push_back(wire.substr(at, blank - at));
      at = blank + 1;
    }
    list += Utf8ToShiftJis(Row(cells)) + "\r\n";
  }
  return list;
}
