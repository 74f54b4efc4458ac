/*
 * Goes by the exact type of the exception in flight, and takes none as lack of memory.
 */
#include "platform/out_of_memory.h"

#include <cxxabi.h>

#include <new>
#include <typeinfo>

bool EndingForLackOfMemory() {
  const std::type_info* thrown = abi::__cxa_current_exception_type();
  return !thrown || *thrown == typeid(std::bad_alloc) ||
         *thrown == typeid(std::bad_array_new_length);
}
