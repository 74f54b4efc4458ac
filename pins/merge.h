// Joins the single-pin sub-nets that carry one wire number into one net.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pins/pin_table.h"
#include "run/run_state.h"

// Byte order: unsigned bytes, the shorter text first where one begins the
// other. Used for the merging and the branch segment map; unlike the natural
// order of the comparison library, N10 sorts before N9 here.
int CompareByteOrder(std::string_view a, std::string_view b);

// A sub-net that holds exactly one pin of the table.
struct LoneSubnet {
  TextRef SUBNET;
  TextRef SENBAN;
  std::int32_t pin_index = 0;  // in the table as sorted by SUBNET
};

// Makes room for `capacity` entries; throws std::bad_alloc when it cannot.
// A seam so tests can fail the first table or a growth without exhausting memory.
using ReserveLoneSubnets = void (*)(std::vector<LoneSubnet>& entries, std::size_t capacity);

// Grows the storage geometrically; the reported capacity still steps by 1000.
void ReserveLoneSubnetsGeometrically(std::vector<LoneSubnet>& entries, std::size_t capacity);

// Gives every lone sub-net the SUBNET of the lone sub-net that comes first in
// byte order among those with the same wire number. Leaves run.pins sorted by
// SUBNET in byte order. False when the lone sub-net table could not be
// obtained or grown (reported; the run goes on without the merge) or the
// report could not be written (run.report_failed is then set).
bool MergeNetsByWireNumber(Run& run, ReserveLoneSubnets reserve = ReserveLoneSubnetsGeometrically);
