// The program: what the command line asks for, then the run.
#include "platform/entry.h"
#include "report/run_state.h"
#include "run/program.h"

int ProgramMain(const ProgramStart& start) { return RunProcess(start, kFolderLockWait); }
