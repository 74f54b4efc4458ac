// The .kvs reader on any bytes: no crash, a result that keeps the format's
// limits, and a profile that reads back the same when written out again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/disk_fake.h"
#include "platform/system_rules.h"
#include "settings/kvs_reader.h"
#include "settings/profile_loader.h"

namespace {

// Vector equality covers length and order, so columns that come back in another order count as a
// difference.
bool SameList(const ColumnList& a, const ColumnList& b) {
  return a.names == b.names && a.titles == b.titles;
}

// Equality for the round trip, field by field. A field missing here or in Write can be lost on the
// way without the target noticing, so a new profile field belongs in both.
bool SameProfile(const SettingsProfile& a, const SettingsProfile& b) {
  if (a.work_file != b.work_file || a.report_file != b.report_file) return false;
  if (a.header.lines != b.header.lines || a.header.has_title_row != b.header.has_title_row) {
    return false;
  }
  if (!SameList(a.input_columns, b.input_columns)) return false;
  if (a.output.is_numbered != b.output.is_numbered ||
      a.output.first_number_text != b.output.first_number_text ||
      a.output.group_kinds != b.output.group_kinds) {
    return false;
  }
  // Compares the columns of every kind, including kinds that no Group line names, because Write
  // gives each kind its section.
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (!SameList(a.output.group_columns[kind], b.output.group_columns[kind])) return false;
  }
  return true;
}

void WriteList(std::string& text, const ColumnList& list) {
  for (std::size_t i = 0; i < list.names.size(); ++i) {
    text += "Column=" + list.names[i];
    // A title equal to its name is left out, which relies on the reader using the name as title
    // when there is no comma. SENBAN titled Wire becomes "Column=SENBAN,Wire", SENBAN titled
    // SENBAN just "Column=SENBAN". The index assumes as many titles as names; the caller checks
    // that first.
    if (list.titles[i] != list.names[i]) text += "," + list.titles[i];
    text += "\r\n";
  }
}

// Values end at the line end, so each line ends CR LF: a value's own final CR survives.
std::string Write(const SettingsProfile& profile) {
  std::string text = "[Files]\r\nWorkFile=" + profile.work_file +
                     "\r\nReportFile=" + profile.report_file + "\r\n[Header]\r\n";
  for (const std::string& line : profile.header.lines) text += "Line=" + line + "\r\n";
  // The std::string wrapper is needed: without it the sum would add two char pointers, which does
  // not compile.
  text += std::string("TitleRow=") + (profile.header.has_title_row ? "1" : "0") + "\r\n";
  text += "[Input]\r\n";
  WriteList(text, profile.input_columns);
  text += std::string("[Output]\r\nNumbered=") + (profile.output.is_numbered ? "1" : "0") +
          "\r\nFirstNumber=" + profile.output.first_number_text + "\r\n";
  // Order and repeats are part of the profile: kinds 3, 2, 3 give three Group lines in that order.
  for (int kind : profile.output.group_kinds) text += "Group=" + std::to_string(kind) + "\r\n";
  for (int kind = 0; kind < kKindCount; ++kind) {
    text += "[Columns." + std::to_string(kind) + "]\r\n";
    WriteList(text, profile.output.group_columns[kind]);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SettingsProfile profile;
  KvsResult result = ParseKvs(text, profile);
  if (result.error == KvsError::kBadLine) {
    FUZZ_CHECK(result.line_number >= 1);
    // Only LF is ruled out, since a CR may be part of the reported line.
    FUZZ_CHECK(result.line_text.find('\n') == std::string::npos);
  }
  if (result.error == KvsError::kNone) {
    FUZZ_CHECK(!profile.work_file.empty() && !profile.report_file.empty());
    FUZZ_CHECK(profile.input_columns.names.size() <= kMaxInputColumns);
    FUZZ_CHECK(profile.input_columns.names.size() == profile.input_columns.titles.size());
    for (const ColumnList& list : profile.output.group_columns) {
      FUZZ_CHECK(list.names.size() == list.titles.size());
      // A comma in a name would be written into "Column=name,title" and read back as the start of
      // the title.
      for (const std::string& name : list.names) FUZZ_CHECK(name.find(',') == std::string::npos);
    }
    for (int kind : profile.output.group_kinds) FUZZ_CHECK(kind >= 0 && kind < kKindCount);
    // Parsed into a fresh profile, so nothing left from the first parse can make the comparison
    // pass.
    SettingsProfile again;
    std::string written = Write(profile);
    FUZZ_CHECK(ParseKvs(written, again).error == KvsError::kNone);
    FUZZ_CHECK(SameProfile(profile, again));
  }

  // Through the loader: a profile, or a message, never both.
  FakeDisk disk;
  disk.files["/prog/P.kvs"] = std::string(text);
  ProfileLoad load = LoadSettingsProfile(disk, "P", "/prog", PosixRules());
  // Equal truth values mean a profile with no message, or a message with no profile.
  FUZZ_CHECK(load.profile.has_value() == load.message.empty());
  FUZZ_CHECK(load.profile.has_value() == (result.error == KvsError::kNone));
  return 0;
}
