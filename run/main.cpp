// The program: what the command line asks for, then the run.
#include "platform/entry.h"
#include "run/folder_lock.h"
#include "run/program.h"

int ProgramMain(const ProgramStart& start) { return RunProcess(start, kFolderLockWait); }
