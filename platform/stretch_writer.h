// Text written in stretches on two threads and put into one file in order:
// the calling thread writes the even stretches straight into the file, a
// second thread the odd ones into memory, which the file takes as each one's
// turn comes. The file grows steadily from its start, as if one thread wrote
// it.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/text_writer.h"

// Writes stretch k into `into`. The two threads call at once, `thread` (0 for
// the calling one, 1 for the second) telling which. False stops the writing.
using WriteStretch = std::function<bool(std::size_t k, int thread, TextWriter& into)>;

// Writes stretches 0 to count - 1 into `output` in order; a stretch's text
// is about `stretch_bytes` long. False when a call returned false; what a
// call throws comes out of this one. Without a second thread (none can be
// had, or `thread` is false) every stretch is written by the calling one, in
// order.
bool WriteStretchesInOrder(TextWriter& output, std::size_t count, std::size_t stretch_bytes,
                           const WriteStretch& write, bool thread = true);
