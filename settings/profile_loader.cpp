/*
 * Turns a profile name into a parsed profile or a message saying why there is none. The name
 * becomes a list of candidate paths, the first that exists is read whole into memory, and the
 * parser's result is mapped to a message. Existence alone settles the choice: when that file
 * cannot be read or parsed, later candidates are not tried.
 */
#include "settings/profile_loader.h"

#include <cstdint>

#include "platform/encoding.h"
#include "platform/path.h"
#include "report/message.h"
#include "settings/ascii.h"
#include "settings/kvs_reader.h"

namespace {

constexpr std::string_view kExtension = ".kvs";

// Reads the whole file in binary; false when it cannot be opened or read.
bool ReadWholeFile(Disk& disk, const std::string& path, std::string& text) {
  std::unique_ptr<ReadableFile> file = disk.OpenForReading(path);
  if (!file) return false;
  constexpr std::size_t kChunk = 64 * 1024;
  text.clear();
  for (;;) {
    std::size_t used = text.size();
    // Grow by one chunk, read into the new tail, then cut back to the bytes that came. A short
    // read is fine: only a count of 0 ends the loop, after the unused tail is gone.
    text.resize(used + kChunk);
    std::int64_t count = file->Read(text.data() + used, kChunk);
    if (count < 0) return false;
    text.resize(used + static_cast<std::size_t>(count));
    if (count == 0) return true;
  }
}

ProfileLoad Refuse(std::string message) { return {std::nullopt, std::move(message), {}}; }

}  // namespace

std::string_view ProfileStem(std::string_view profile_name) {
  const std::size_t length = profile_name.size();
  // The length test comes first because the subtraction would wrap around for a name shorter than
  // the ending.
  if (length >= kExtension.size() &&
      EqualsIgnoringAsciiCase(profile_name.substr(length - kExtension.size()), kExtension)) {
    profile_name.remove_suffix(kExtension.size());
  }
  return profile_name;
}

std::vector<std::string> ProfileCandidates(const std::string& profile_name,
                                           const std::string& program_folder,
                                           const SystemRules& rules) {
  std::string file_name = profile_name;
  // Equal sizes mean nothing was stripped, so the ending is missing. "MINE.KVS" keeps its own
  // spelling, which matters where file names are case-sensitive.
  if (ProfileStem(profile_name).size() == profile_name.size()) file_name += kExtension;
  if (HasSeparator(profile_name, rules)) return {file_name};
  std::vector<std::string> candidates = {JoinPath(program_folder, file_name, rules)};
  // An installed program finds its profiles in the shared data folder.
  if (!rules.backslash_separates) {
    candidates.push_back(JoinPath(program_folder, "../share/fromto/" + file_name, rules));
  }
  return candidates;
}

ProfileLoad LoadSettingsProfile(Disk& disk, const std::string& profile_name,
                                const std::string& program_folder, const SystemRules& rules) {
  std::vector<std::string> candidates = ProfileCandidates(profile_name, program_folder, rules);
  // Points into candidates, which must not change from here on.
  const std::string* found = nullptr;
  for (const std::string& candidate : candidates) {
    if (disk.Exists(candidate)) {
      found = &candidate;
      break;
    }
  }
  // Both returns of ProfileCandidates hold at least one path, so candidates[0] exists.
  if (!found) return Refuse(FillMessage(kProfileNotFound, {SystemTextToMessage(candidates[0])}));

  // Only messages use the converted path; the disk gets the candidate's own bytes.
  const std::string path = SystemTextToMessage(*found);
  std::string text;
  if (!ReadWholeFile(disk, *found, text)) return Refuse(FillMessage(kProfileUnreadable, {path}));

  SettingsProfile profile;
  KvsResult result = ParseKvs(text, profile);
  switch (result.error) {
    case KvsError::kNone:
      return {std::move(profile), {}, path};
    case KvsError::kByteOrderMark:
      return Refuse(FillMessage(kProfileByteOrderMark, {path}));
    case KvsError::kBadLine:
      return Refuse(FillMessage(kProfileBadLine,
                                {path, std::to_string(result.line_number), result.line_text}));
    case KvsError::kMissingWorkFile:
      return Refuse(FillMessage(kProfileMissingFile, {path, "WorkFile"}));
    case KvsError::kMissingReportFile:
      return Refuse(FillMessage(kProfileMissingFile, {path, "ReportFile"}));
  }
  // Reached only by an error value the switch does not list.
  return Refuse(FillMessage(kProfileUnreadable, {path}));
}
