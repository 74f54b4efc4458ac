// Pin positions as numbers, read the same way on every platform.
#pragma once

#include <string_view>

// The number at the start of `text`: leading blanks (space, tab, LF, VT, FF,
// CR), an optional sign, digits with an optional "." and fraction (a digit on
// at least one side of the "."), and an optional exponent (e or E, optional
// sign, at least one digit). No "inf", "nan" or hexadecimal forms. A text
// without such a prefix, or an absent one, is 0. Never NaN: values beyond the
// double range become plus or minus infinity, tiny ones 0.
double ParseCoordinate(std::string_view text);
