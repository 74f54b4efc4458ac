#include "platform/host.h"

std::unique_ptr<Host> MakeRealHost() { return nullptr; }
