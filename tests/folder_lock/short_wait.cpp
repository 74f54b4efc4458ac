// The program with a wait of 3 s for the folder's lock instead of 60 s, so
// that the end-to-end tests reach the end of the wait in little time. Its
// message still says 60 s.
#include "platform/entry.h"
#include "run/program.h"

int ProgramMain(const ProgramStart& start) { return RunProcess(start, std::chrono::seconds(3)); }
