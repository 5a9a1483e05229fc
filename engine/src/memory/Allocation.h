#pragma once

namespace lb::detail {

// Main thread. Asks the C library to give back to the system what it keeps of memory the program
// has freed (called once a screen has gone). Returns at once; the work, where there is any, is
// done on a worker thread.
void returnFreedMemory();

}  // namespace lb::detail
