// Shared pieces of the tests of reading the pin list and loading it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pins/column_map.h"
#include "pins/loader.h"
#include "pins/pin_test_support.h"
#include "platform/disk_fake.h"

inline const std::string kInput = "/in/pins.txt";

// A row of the default input columns: SENBAN, PAGE, SUBNET, ..., IDENT (7), ..., SYMBOL (11).
inline std::string Row(const std::string& senban, const std::string& subnet,
                       const std::string& ident = "", const std::string& eol = "\n") {
  std::vector<std::string> values = {senban, "1",   subnet, "10", "20", "H",
                                     "1",    ident, "",     "",   "",   "SYM"};
  std::string row;
  for (const std::string& value : values) row += "\"" + value + "\"\t";
  row.pop_back();
  return row + eol;
}

// The pin list at kInput read once, joined and loaded, as a run does it;
// `pins` gets the table, `failure` the message of a table that could not be
// made, and the result says whether the list was read.
struct Loaded {
  ReadOutcome read = ReadOutcome::kCannotOpen;
  PinTable pins;
  std::string failure;
};

inline Loaded LoadList(Disk& disk, const SettingsProfile& profile, TableFault fault = nullptr) {
  Loaded loaded;
  const ColumnLayout layout = MapColumns(profile);
  // Without the cross-reference columns every line is copied as it is.
  const CrossReferenceColumns xref =
      CrossReferenceColumnsOf(profile).value_or(CrossReferenceColumns{SIZE_MAX, SIZE_MAX});
  // Every input column shown, on both sides.
  std::vector<int> shown(layout.input_column_names.size());
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = static_cast<int>(i);
  const KeptColumns kept = KeptColumnsOf(layout, shown, xref);
  NotedRows rows;
  loaded.read = ReadPinList(disk, kInput, kept, rows, fault);
  if (loaded.read != ReadOutcome::kRead) return loaded;
  JoinedSubnets joined = JoinCrossReferences(std::move(rows.coded_rows), rows.separator);
  loaded.pins = LoadPins(std::move(rows), std::move(joined), kept, loaded.failure);
  return loaded;
}

class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    profile = MakeDefaultProfile();
    profile.header.has_title_row = false;
    profile.header.lines.clear();
  }
  bool Load(const std::string& content, TableFault fault = nullptr) {
    disk.files[kInput] = content;
    Loaded loaded = LoadList(disk, profile, fault);
    read = loaded.read;
    failure = loaded.failure;
    pins = std::move(loaded.pins);
    return read == ReadOutcome::kRead && failure.empty();
  }
  std::string_view At(int pin, RequiredColumn column) {
    return Value(pins, pins.records.at(pin), column);
  }
  std::vector<std::string> Senbans() {
    std::vector<std::string> senbans;
    for (const PinRecord& record : pins.records)
      senbans.emplace_back(Value(pins, record, RequiredColumn::SENBAN));
    return senbans;
  }

  FakeDisk disk;
  SettingsProfile profile;
  ReadOutcome read = ReadOutcome::kCannotOpen;
  std::string failure;
  PinTable pins;
};

inline std::string Pins(int count) {
  std::string content;
  for (int i = 0; i < count; ++i) content += Row(std::string("W").append(std::to_string(i)), "S");
  return content;
}
