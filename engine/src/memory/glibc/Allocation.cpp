// glibc's allocator, set for a program whose large buffers (pictures, a few MB each) come and go
// with every screen.
#include "memory/Allocation.h"

#include <malloc.h>

#include "work/WorkerPool.h"

namespace lb::detail {
namespace {

// glibc gives a large buffer its own mapping, returned to the system when it is freed, but raises
// that threshold to the size of each such buffer freed; the later pictures then land in a heap
// that fragments and does not shrink (peak memory about 10 MB higher over a makeover). A fixed
// threshold gives every picture back when it goes. Eight arenas at most, not glibc's eight per
// core: each holds on to its own free memory. But not fewer: once the cap is reached, threads
// share arenas, the game thread's among them, and the game thread then waits for a worker's
// malloc or free (frames of 1-5 ms with nothing of the game's in them, at a cap of two); eight
// leave one to each thread that allocates (decoders, the writer, the network and the sound).
// With pictures in mappings of their own the cap costs no peak memory (52 MB at 540x960 either
// way). Set as the program starts, before anything large is allocated.
const bool kAllocatorSet = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1 && mallopt(M_ARENA_MAX, 8) == 1;

}  // namespace

void returnFreedMemory() {
    (void)kAllocatorSet;
    // Small allocations of the screen that went leave free pages inside the heap, which glibc
    // keeps until asked; the asking walks every arena, so not on the game thread.
    WorkerPool::submit([] { malloc_trim(0); }, WorkerPool::Lane::Release);
}

}  // namespace lb::detail
