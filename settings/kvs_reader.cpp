/*
 * Turns the text of a settings file into profile fields in one pass from top to bottom. ParseKvs
 * cuts the text into lines, ReadLine tells blank lines, comments, section heads and keys apart,
 * EnterSection notes the section in the shared Reading, and ApplyKey stores a value by the section
 * noted last. A false from a helper travels straight back to ParseKvs, which stops there and
 * reports that line. The two file names are checked for presence after the last line, as [Files]
 * may stand anywhere and be repeated.
 */
#include "settings/kvs_reader.h"

#include <cstddef>

#include "platform/lead_byte.h"
#include "settings/ascii.h"

// Points the file format leaves open, decided here:
// - Only the CR of a CR LF is a line end; a lone CR, also one at the very end
//   of a file without a final LF, is an ordinary byte of its line.
// - Empty names are allowed in [Input] and [Columns.KIND] Column values: an
//   empty input column keeps its position and matches no required column.
// - Values are taken unchanged everywhere, so " 3" is not a KIND and " 1" is
//   not a flag.
// - WorkFile and ReportFile are read character by character, so the trail
//   byte 0x5C of a Shift-JIS character is not a separator; a NUL byte makes the
//   name invalid too, as the system would cut the file name there.

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Narrower than IsAsciiWhiteSpace on purpose of the line rules: a CR is not blank, so a line
// "[Files]\r" left over from CR CR LF does not end in ']' and is refused.
bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

// One or two ASCII digits, nothing else: "03" is 3.
bool ParseKind(std::string_view text, int& kind) {
  // The length limit keeps the kind within 0 to 99; ApplyKey uses it as an index into
  // group_columns without a further check. Empty text is refused here, which also refuses
  // "[Columns.]".
  if (text.empty() || text.size() > 2) return false;
  kind = 0;
  for (char byte : text) {
    if (!IsDigit(byte)) return false;
    // For "42" the kind goes 0, 4, 4 * 10 + 2 = 42. A later bad byte leaves a partial number
    // behind ("3a" leaves 3), so callers must look at the result first.
    kind = kind * 10 + (byte - '0');
  }
  return true;
}

bool ParseFlag(std::string_view text, bool& flag) {
  if (text != "0" && text != "1") return false;
  flag = text == "1";
  return true;
}

// An empty name passes here; ParseKvs reports it at the end as a missing name, not as a bad line.
bool IsPlainFileName(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<unsigned char>(name[i]);
    if (byte == '/' || byte == '\\' || byte == '\0') return false;
    // Steps over the trail byte together with its lead byte: for 0x95 0x5C the loop goes from
    // index 0 to 2 and does not compare the 0x5C with '\\'. A lead byte at the very end has
    // nothing to skip.
    if (IsShiftJisLeadByte(byte) && i + 1 < name.size()) ++i;
  }
  return true;
}

enum class Section {
  kNone,
  kFiles,
  kHeader,
  kInput,
  kOutput,
  kColumns,
  kChecks,
  kPicture,
  kCompare,
  kWorkbook
};

// What one parse remembers from line to line. The `has_` flags record that a key was given, not
// its value, so an empty or 0 value counts as given too.
struct Reading {
  Section section = Section::kNone;
  int line_number = 0;
  // A view into the text passed to ParseKvs; whatever must outlive the parse has to copy it.
  std::string_view line;
  int columns_kind = 0;
  bool has_work_file = false;
  bool has_report_file = false;
  bool has_title_row = false;
  bool has_numbered = false;
  bool has_first_number = false;
  // Groups stored so far, and so the index of the next free slot in group_kinds. It runs on across
  // repeated [Output] sections.
  int group_count = 0;
  bool has_cross_references = false;
  bool has_unwired_pins = false;
  bool has_wire_numbers = false;
  bool has_wire_number_joins = false;
  bool has_columns_check = false;
  bool has_encoding_check = false;
  bool has_shared_wire_numbers = false;
  bool has_picture_write = false;
  bool has_picture_open = false;
  bool has_workbook_write = false;
};

// Changes the current section and, for [Columns.KIND], the kind; counts and flags stay, so a
// repeated section goes on where the earlier one stopped. "columns.03" matches the prefix and
// leaves "03", which is kind 3.
bool EnterSection(std::string_view name, Reading& reading) {
  constexpr std::string_view kColumnsPrefix = "Columns.";
  if (EqualsIgnoringAsciiCase(name, "Files")) {
    reading.section = Section::kFiles;
  } else if (EqualsIgnoringAsciiCase(name, "Header")) {
    reading.section = Section::kHeader;
  } else if (EqualsIgnoringAsciiCase(name, "Input")) {
    reading.section = Section::kInput;
  } else if (EqualsIgnoringAsciiCase(name, "Output")) {
    reading.section = Section::kOutput;
  } else if (EqualsIgnoringAsciiCase(name, "Checks")) {
    reading.section = Section::kChecks;
  } else if (EqualsIgnoringAsciiCase(name, "Picture")) {
    reading.section = Section::kPicture;
  } else if (EqualsIgnoringAsciiCase(name, "Compare")) {
    reading.section = Section::kCompare;
  } else if (EqualsIgnoringAsciiCase(name, "Workbook")) {
    reading.section = Section::kWorkbook;
  } else if (name.size() > kColumnsPrefix.size() &&
             EqualsIgnoringAsciiCase(name.substr(0, kColumnsPrefix.size()), kColumnsPrefix) &&
             ParseKind(name.substr(kColumnsPrefix.size()), reading.columns_kind)) {
    reading.section = Section::kColumns;
  } else {
    return false;
  }
  return true;
}

// A scalar key may be given once in the whole file, whatever its section.
bool SetOnce(bool& seen) {
  if (seen) return false;
  seen = true;
  return true;
}

bool SetFileName(std::string_view value, bool& seen, std::string& name) {
  if (!SetOnce(seen) || !IsPlainFileName(value)) return false;
  name.assign(value);
  return true;
}

// The one place that fills a ColumnList here: both vectors grow together, so one index gives a
// column's name and its title.
void AddColumn(ColumnList& list, std::string_view name, std::string_view title) {
  list.names.emplace_back(name);
  list.titles.emplace_back(title);
}

// Expects the key trimmed and the value as written. False means an unknown key for this section, a
// second use of a scalar key, a full list or a value of the wrong form; the caller does not learn
// which.
bool ApplyKey(std::string_view key, std::string_view value, Reading& reading,
              SettingsProfile& profile) {
  auto is = [key](std::string_view name) { return EqualsIgnoringAsciiCase(key, name); };
  switch (reading.section) {
    case Section::kNone:
      return false;
    case Section::kFiles:
      if (is("WorkFile")) return SetFileName(value, reading.has_work_file, profile.work_file);
      if (is("ReportFile")) return SetFileName(value, reading.has_report_file, profile.report_file);
      return false;
    case Section::kHeader:
      if (is("Line")) {
        profile.header.lines.emplace_back(value);
        return true;
      }
      if (is("TitleRow")) {
        return SetOnce(reading.has_title_row) && ParseFlag(value, profile.header.has_title_row);
      }
      return false;
    case Section::kInput:
      if (is("Column")) {
        // Tested before adding, so the list can reach kMaxInputColumns but not pass it.
        if (ColumnCount(profile.input_columns) >= kMaxInputColumns) return false;
        AddColumn(profile.input_columns, value, value);
        return true;
      }
      return false;
    case Section::kOutput:
      if (is("Numbered")) {
        return SetOnce(reading.has_numbered) && ParseFlag(value, profile.output.is_numbered);
      }
      if (is("FirstNumber")) {
        if (!SetOnce(reading.has_first_number)) return false;
        // Stored as text without a check that it is a number, so leading zeros as in "0001"
        // survive.
        profile.output.first_number_text.assign(value);
        return true;
      }
      if (is("Group")) {
        if (reading.group_count >= kGroupCount) return false;
        int kind = 0;
        if (!ParseKind(value, kind)) return false;
        profile.output.group_kinds[reading.group_count++] = kind;
        return true;
      }
      return false;
    case Section::kChecks:
      if (is("CrossReferences")) {
        return SetOnce(reading.has_cross_references) &&
               ParseFlag(value, profile.checks.cross_references);
      }
      if (is("UnwiredPins")) {
        return SetOnce(reading.has_unwired_pins) && ParseFlag(value, profile.checks.unwired_pins);
      }
      if (is("WireNumbers")) {
        return SetOnce(reading.has_wire_numbers) && ParseFlag(value, profile.checks.wire_numbers);
      }
      if (is("WireNumberJoins")) {
        return SetOnce(reading.has_wire_number_joins) &&
               ParseFlag(value, profile.checks.wire_number_joins);
      }
      if (is("Columns")) {
        return SetOnce(reading.has_columns_check) && ParseFlag(value, profile.checks.columns);
      }
      if (is("Encoding")) {
        return SetOnce(reading.has_encoding_check) && ParseFlag(value, profile.checks.encoding);
      }
      if (is("SharedWireNumbers")) {
        return SetOnce(reading.has_shared_wire_numbers) &&
               ParseFlag(value, profile.checks.shared_wire_numbers);
      }
      return false;
    case Section::kPicture:
      if (is("Write")) {
        return SetOnce(reading.has_picture_write) && ParseFlag(value, profile.picture.write);
      }
      if (is("Open")) {
        return SetOnce(reading.has_picture_open) && ParseFlag(value, profile.picture.open);
      }
      return false;
    case Section::kCompare:
      if (is("Ignore")) {
        if (value.empty()) return false;
        // The line goes along with the name because the name can be checked only later, against
        // the list's columns, and a refusal then has to quote the line.
        profile.compare.ignored.push_back(
            {std::string(value), reading.line_number, std::string(reading.line)});
        return true;
      }
      return false;
    case Section::kWorkbook:
      if (is("Write")) {
        return SetOnce(reading.has_workbook_write) && ParseFlag(value, profile.workbook.write);
      }
      return false;
    case Section::kColumns:
      if (is("Column")) {
        // The first comma splits: "SYMBOL,From,pin" gives the name "SYMBOL" and the title
        // "From,pin". Without a comma the title is the name; with nothing after the comma it is
        // empty.
        std::size_t comma = value.find(',');
        std::string_view name = value.substr(0, comma);
        std::string_view title = comma == std::string_view::npos ? name : value.substr(comma + 1);
        AddColumn(profile.output.group_columns[reading.columns_kind], name, title);
        return true;
      }
      return false;
  }
  return false;
}

bool ReadLine(std::string_view line, Reading& reading, SettingsProfile& profile) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return true;
  // Tested before the search for '=', so a bracketed line such as "[a=b]" is taken as a section
  // name and refused, not read as a key.
  if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
    return EnterSection(Trim(trimmed.substr(1, trimmed.size() - 2)), reading);
  }
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  // Splits the untrimmed line at its first '=', so blanks at the end of a value and further '='
  // signs stay in the value.
  return ApplyKey(Trim(line.substr(0, equals)), line.substr(equals + 1), reading, profile);
}

}  // namespace

KvsResult ParseKvs(std::string_view text, SettingsProfile& profile) {
  KvsResult result;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    result.error = KvsError::kByteOrderMark;
    return result;
  }
  profile = SettingsProfile{};
  Reading reading;
  int line_number = 0;
  while (!text.empty()) {
    // On a last line without LF, `end` is npos and the line is the whole rest. A final LF leaves
    // no rest, so no extra empty line is counted.
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    ++line_number;
    // Must be set before ReadLine, since an Ignore key copies the number and the line from here.
    reading.line_number = line_number;
    reading.line = line;
    if (!ReadLine(line, reading, profile)) {
      result.error = KvsError::kBadLine;
      result.line_number = line_number;
      result.line_text.assign(line);
      return result;
    }
  }
  // With both names missing the work file is the one reported.
  if (profile.work_file.empty()) {
    result.error = KvsError::kMissingWorkFile;
  } else if (profile.report_file.empty()) {
    result.error = KvsError::kMissingReportFile;
  }
  return result;
}
