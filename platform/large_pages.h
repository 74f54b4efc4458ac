// Fresh memory is mapped on first touch, one fault per small page. For blocks
// of tens of megabytes, such as the pin table, those faults can cost more than
// the work done on the memory, so such blocks ask for large pages.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>

// Asks the system to map the untouched block at `data` in large pages. A hint:
// does nothing where the system cannot, and never fails.
void PreferLargePages(const void* data, std::size_t bytes);

// Gives the whole pages inside the block back to the system while the block
// stays allocated: its bytes are no longer needed, and reading them gives
// zeros or what was there. A hint: does nothing where the system cannot.
void ReleasePages(const void* data, std::size_t bytes);

// Gives back the memory that freed blocks left in the heap. The heap keeps it
// for the blocks to come, which then cost no faults, but it counts in the
// process's memory: called before the stage that makes a run's peak. A hint.
void ReleaseFreeMemory();

// entries.reserve(count), the new storage mapped in large pages where it can
// be. The entries are copied over only after the advice: a copy made by
// reserve() would already have mapped the pages. For strings and vectors of
// plain records.
template <typename Entries>
void ReserveLarge(Entries& entries, std::size_t count) {
  if (entries.capacity() >= count) return;
  Entries grown;
  grown.reserve(count);
  PreferLargePages(grown.data(), grown.capacity() * sizeof(*grown.data()));
  // Plain iterators: a string copies from them directly, without a temporary.
  grown.insert(grown.end(), entries.begin(), entries.end());
  entries.swap(grown);
}

// entries.resize(count), the new storage mapped in large pages where it can be.
template <typename Entries>
void ResizeLarge(Entries& entries, std::size_t count) {
  ReserveLarge(entries, count);
  entries.resize(count);
}

// ReserveLarge as a hint for sizing: false, and nothing changed, when the room
// cannot be had.
template <typename Entries>
bool TryReserveLarge(Entries& entries, std::size_t count) noexcept {
  try {
    ReserveLarge(entries, count);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}
