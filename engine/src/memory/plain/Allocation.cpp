// An allocator with nothing to set or give back (the browser's WebAssembly memory only grows).
#include "memory/Allocation.h"

namespace lb::detail {

void returnFreedMemory() {}

}  // namespace lb::detail
