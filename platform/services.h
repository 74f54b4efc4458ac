// The system's services a run is handed: the disk, the host, the system's
// rules for paths and the workbook writer. Tests and fuzzers hand in fakes,
// so that whole runs go in one process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/system_rules.h"

class WorkbookFile;
// Opens a workbook to be written at `path` (the system's path), its
// temporary files in `folder`, dated `created` (seconds since 1970 UTC);
// null when it cannot be.
using WorkbookOpener = std::function<std::unique_ptr<WorkbookFile>(
    const std::string& path, const std::string& folder, std::int64_t created)>;

struct Services {
  Disk& disk;
  Host& host;
  const SystemRules& rules;
  // Tests give their own; when empty, libxlsxwriter writes the workbook.
  WorkbookOpener open_workbook = {};
};
