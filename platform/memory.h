// The heap's memory: hints that change no result.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>

// Gives back the memory that freed blocks left in the heap. The heap keeps it
// for the blocks to come, which then cost no faults, but it counts in the
// process's memory: called before the stage that makes a run's peak. A hint.
void ReleaseFreeMemory();

// Lets every thread allocate from one heap, so that what one thread frees
// another reuses instead of growing a heap of its own: called before a run
// starts its threads. A hint.
void ShareOneHeap();

// entries.reserve(count) as a hint for sizing: false, and nothing changed,
// when the room cannot be had.
template <typename Entries>
bool TryReserve(Entries& entries, std::size_t count) noexcept {
  try {
    entries.reserve(count);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}
