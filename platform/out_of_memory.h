// Memory can run out where no stage can catch it: before or after the run,
// or so short that not even the exception can be made, which makes the C++
// run-time end the process at once. From this call on, such an end shows
// `message` (Shift-JIS) as a message box does and gives exit code 1 instead
// of an abort (without the message when memory ran out before this call could
// prepare it). Any other fault that ends the process still aborts.
#pragma once

#include <string_view>

void EndOnOutOfMemory(std::string_view message);

// Whether the process is ending for lack of memory: a std::bad_alloc (or
// std::bad_array_new_length) that nothing caught, or no exception at all,
// since the one being thrown could not be made. For the terminate handlers.
bool EndingForLackOfMemory();
