/*
 * Gives read access to a loaded profile: some functions pick a section out of it, others read
 * single values from such a section. Strings, lists and sections come back by reference into the
 * object passed in, so that object must outlive the result.
 */
#include "settings/profile.h"

namespace {
const std::string kEmpty;
// Static, so that the reference GroupColumns returns does not dangle.
const ColumnList kNoColumns;
}  // namespace

const std::string& WorkFileBaseName(const SettingsProfile& profile) { return profile.work_file; }
const std::string& ReportFileName(const SettingsProfile& profile) { return profile.report_file; }

const HeaderSection& HeaderSectionOf(const SettingsProfile& profile) { return profile.header; }
const ColumnList& InputColumnList(const SettingsProfile& profile) { return profile.input_columns; }
const OutputSection& OutputSectionOf(const SettingsProfile& profile) { return profile.output; }
const ChecksSection& ChecksSectionOf(const SettingsProfile& profile) { return profile.checks; }
const PictureSection& PictureSectionOf(const SettingsProfile& profile) { return profile.picture; }
const CompareSection& CompareSectionOf(const SettingsProfile& profile) { return profile.compare; }
const WorkbookSection& WorkbookSectionOf(const SettingsProfile& profile) {
  return profile.workbook;
}

int HeaderLineCount(const HeaderSection& header) { return static_cast<int>(header.lines.size()); }
// at() throws std::out_of_range past the end, and for a negative index too, which becomes a huge
// unsigned one.
const std::string& HeaderLine(const HeaderSection& header, int index) {
  return header.lines.at(index);
}
bool HasTitleRow(const HeaderSection& header) { return header.has_title_row; }

bool IsNumbered(const OutputSection& output) { return output.is_numbered; }
const std::string& FirstNumberText(const OutputSection& output) { return output.first_number_text; }
int GroupKind(const OutputSection& output, int position) { return output.group_kinds.at(position); }

const ColumnList& GroupColumns(const OutputSection& output, int kind) {
  // The array's operator[] need not check its index, so the range is tested first: 99 reads the
  // last entry, 100 and -1 give the empty list.
  if (kind < 0 || kind >= kKindCount) return kNoColumns;
  return output.group_columns[kind];
}

int ColumnCount(const ColumnList& list) { return static_cast<int>(list.names.size()); }
const std::string& ColumnName(const ColumnList& list, int index) { return list.names.at(index); }
const std::string& ColumnTitle(const ColumnList& list, int index) { return list.titles.at(index); }
