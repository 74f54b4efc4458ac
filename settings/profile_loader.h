// Finds and reads the profile file for a profile name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/system_rules.h"
#include "settings/profile.h"

// A profile name that ends in ".kvs" (ASCII case ignored) names that file:
// "mine.kvs" is "mine". The name without that ending, as the messages that
// say "<NAME.kvs>" name the file.
std::string_view ProfileStem(std::string_view profile_name);

// The files tried for a profile name, in order.
std::vector<std::string> ProfileCandidates(const std::string& profile_name,
                                           const std::string& program_folder,
                                           const SystemRules& rules);

struct ProfileLoad {
  std::optional<SettingsProfile> profile;
  std::string message;  // Shift-JIS message when the profile cannot be created
  std::string path;     // of the file read, as messages name it
};

ProfileLoad LoadSettingsProfile(Disk& disk, const std::string& profile_name,
                                const std::string& program_folder, const SystemRules& rules);
