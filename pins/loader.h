#pragma once

#include <cstddef>
#include <vector>

#include "pins/pin_table.h"
#include "run/run_state.h"

// Makes room for `capacity` records; throws std::bad_alloc when it cannot.
// A seam so tests can fail the first table or a growth without exhausting memory.
using ReserveRecords = void (*)(std::vector<PinRecord>& records, std::size_t capacity);

// Grows the storage geometrically, so a million pins cost a few copies, not a thousand.
void ReserveRecordsGeometrically(std::vector<PinRecord>& records, std::size_t capacity);

// Reads the pin list at run.InputPath into run.pins, connector rows left out.
bool LoadPins(Run& run, ReserveRecords reserve = ReserveRecordsGeometrically);
