// Tables of pins for the tests of the ordering: pins given by their texts,
// and what the ordering made of them, read back as labels.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ordering/ordered_table.h"
#include "ordering/ordered_table_test_support.h"
#include "pins/pin_table.h"
#include "pins/pin_test_support.h"

// A pin for the tests; its label goes into IDENT, which ordering never reads.
// Empty texts are stored as absent.
struct Pin {
  std::string label;
  std::string subnet{};
  std::string branch_index{};
  std::string page{};
  std::string x{};
  std::string y{};
};

inline PinTable MakeTable(const std::vector<Pin>& pins) {
  PinTable table;
  for (const Pin& pin : pins) {
    AddPinRow(table, {.page = pin.page,
                      .subnet = pin.subnet,
                      .x = pin.x,
                      .y = pin.y,
                      .ident = pin.label,
                      .branch_index = pin.branch_index});
  }
  return table;
}

// A branch-block pin: label, SUBNET, SYMHANDLE, PINNO (empty is absent).
struct BranchPin {
  std::string label;
  std::string subnet{};
  std::string symhandle{};
  std::string pinno{};
};

inline PinTable MakeBranchTable(const std::vector<BranchPin>& pins) {
  PinTable table;
  for (const BranchPin& pin : pins) {
    AddPinRow(
        table,
        {.subnet = pin.subnet, .symhandle = pin.symhandle, .pinno = pin.pinno, .ident = pin.label});
  }
  return table;
}

// The SUBNET ranks the ordering keeps tell neighbours of one net exactly as
// their texts do and mark the pins without one, and the pin hashes it keeps
// are their records'.
inline void ExpectRanksFindTheNets(const OrderedTable& table) {
  const std::size_t count = table.pins.records.size();
  ASSERT_EQ(PlaceCount(table), count);
  ASSERT_EQ(table.subnet_ranks.size(), count);
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view subnet = Value(table.pins, RecordAt(table, k), RequiredColumn::SUBNET);
    EXPECT_EQ(table.subnet_ranks[k] == kNoNetRank, subnet.empty()) << k;
    if (k == 0) continue;
    const bool same_text =
        subnet == Value(table.pins, RecordAt(table, k - 1), RequiredColumn::SUBNET);
    EXPECT_EQ(table.subnet_ranks[k] == table.subnet_ranks[k - 1], same_text) << k;
  }
  ASSERT_EQ(table.pin_hashes.size(), count);
  for (std::size_t k = 0; k < count; ++k) {
    EXPECT_EQ(table.pin_hashes[k], PinHash(table.pins, RecordAt(table, k))) << k;
  }
}

inline std::vector<std::string> Labels(const OrderedTable& table) {
  std::vector<std::string> labels;
  for (std::size_t k = 0; k < PlaceCount(table); ++k) {
    labels.emplace_back(Value(table.pins, RecordAt(table, k), RequiredColumn::IDENT));
  }
  return labels;
}
