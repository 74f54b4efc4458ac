#include "pins/loader.h"

bool LoadPins(Run&) { return false; }
