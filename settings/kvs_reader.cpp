#include "settings/kvs_reader.h"

KvsResult ParseKvs(std::string_view, SettingsProfile&) { return {}; }
