// A sort of 64-bit numbers by some of their bits, for the ordering's packed
// keys and the join's hashes.
#pragma once

#include <cstdint>
#include <vector>

// Sorts `keys` by their bits from `low` up to `high`, keys equal there
// keeping their order.
void RadixSort(std::vector<std::uint64_t>& keys, int low, int high);
