// The cross-reference pre-pass: rows that share a cross-reference code are
// given the one SUBNET that stands for their joined net.
#pragma once

#include <string>

#include "run/run_state.h"
#include "settings/profile.h"

// Positions of NX_REF_CODE and SUBNET among the profile's input columns;
// false unless both are there.
bool FindCrossReferenceColumns(const SettingsProfile& profile, int& code_index, int& subnet_index);

// Copies the pin list at `input_path` to `output_path` with every coded row
// and every row on a cross-referenced sub-net given its joined SUBNET. False
// when the columns are missing or a file cannot be opened (nothing shown), or
// when the copy cannot be written or the pin list read (the partial copy is
// removed and a message box says so).
bool JoinCrossReferences(Run& run, const std::string& input_path, const std::string& output_path);
