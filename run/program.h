#pragma once

#include <chrono>

#include "platform/entry.h"

// The whole program on the real system: what the command line asks for, then
// the run, waiting at most `lock_wait` for another run in the folder.
int RunProcess(const ProgramStart& start, std::chrono::milliseconds lock_wait);
