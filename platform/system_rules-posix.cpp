/*
 * Picks the POSIX rules, the same object PosixRules() returns.
 */
#include "platform/system_rules.h"

const SystemRules& NativeRules() { return PosixRules(); }
