// The settings profile: every value a run reads from its .kvs file, fixed
// when the file is read. Named after the settings library's operations.
#pragma once

#include <array>
#include <string>
#include <vector>

inline constexpr int kMaxInputColumns = 128;
inline constexpr int kGroupCount = 4;
inline constexpr int kKindCount = 100;  // KIND is 0..99
inline constexpr int kToPinKind = 3;    // values of this group come from the to-pin line

struct ColumnList {
  std::vector<std::string> names;
  std::vector<std::string> titles;  // same length as names
};

struct HeaderSection {
  std::vector<std::string> lines;
  bool has_title_row = false;
};

struct OutputSection {
  bool is_numbered = false;
  std::string first_number_text;
  std::array<int, kGroupCount> group_kinds{};
  std::array<ColumnList, kKindCount> group_columns;
};

// The design checks a run reports; all off unless the profile turns them on.
struct ChecksSection {
  bool cross_references = false;     // codes collected on one sub-net only
  bool unwired_pins = false;         // nets of one pin, pins without a sub-net
  bool wire_numbers = false;         // nets with more than one wire number
  bool wire_number_joins = false;    // single pins joined by their wire number alone
  bool columns = false;              // output columns and a title row the input lacks
  bool encoding = false;             // a pin list that looks saved in UTF-8
  bool shared_wire_numbers = false;  // one wire number on nets no device joins
};

// The picture of the From-To list beside it; none unless the profile asks.
struct PictureSection {
  bool write = false;
  bool open = false;  // in the browser, when the result is shown
};

// An [Compare] Ignore line: a column whose cells never make a wire changed.
// Its line is kept so that a name the list cannot show is refused by it.
struct IgnoredColumn {
  std::string name;
  int line_number = 0;
  std::string line_text;
};

struct CompareSection {
  std::vector<IgnoredColumn> ignored;
};

// The workbook of the From-To list beside it; none unless the profile asks.
struct WorkbookSection {
  bool write = false;
};

struct SettingsProfile {
  std::string work_file;
  std::string report_file;
  HeaderSection header;
  ColumnList input_columns;
  OutputSection output;
  ChecksSection checks;
  PictureSection picture;
  CompareSection compare;
  WorkbookSection workbook;
};

// The work file's base name (".tmp" is appended) and the report file's name.
const std::string& WorkFileBaseName(const SettingsProfile& profile);
const std::string& ReportFileName(const SettingsProfile& profile);

const HeaderSection& HeaderSectionOf(const SettingsProfile& profile);
const ColumnList& InputColumnList(const SettingsProfile& profile);
const OutputSection& OutputSectionOf(const SettingsProfile& profile);
const ChecksSection& ChecksSectionOf(const SettingsProfile& profile);
const PictureSection& PictureSectionOf(const SettingsProfile& profile);
const CompareSection& CompareSectionOf(const SettingsProfile& profile);
const WorkbookSection& WorkbookSectionOf(const SettingsProfile& profile);

int HeaderLineCount(const HeaderSection& header);
const std::string& HeaderLine(const HeaderSection& header, int index);
bool HasTitleRow(const HeaderSection& header);

bool IsNumbered(const OutputSection& output);
const std::string& FirstNumberText(const OutputSection& output);
int GroupKind(const OutputSection& output, int position);
// The column list of a kind; empty for a kind outside 0..99 or without a section.
const ColumnList& GroupColumns(const OutputSection& output, int kind);

int ColumnCount(const ColumnList& list);
const std::string& ColumnName(const ColumnList& list, int index);
const std::string& ColumnTitle(const ColumnList& list, int index);
