#include "settings/profile_loader.h"

std::vector<std::string> ProfileCandidates(const std::string&, const std::string&,
                                           const SystemRules&) {
  return {};
}
ProfileLoad LoadSettingsProfile(Disk&, const std::string&, const std::string&, const SystemRules&) {
  return {};
}
