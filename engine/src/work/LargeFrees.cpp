#include "work/LargeFrees.h"

#include <SDL.h>

#include <mutex>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "work/WorkerPool.h"

namespace lb::detail {

#if defined(__GLIBC__)
namespace {

// At least this big: a block of its own mapping in the C library, whose freeing unmaps it.
constexpr size_t kLarge = 128 * 1024;

struct Frees {
    SDL_free_func realFree = nullptr;
    std::thread::id gameThread;
    std::mutex mutex;  // the put-aside list: SDL may free from any thread
    std::vector<void*> putAside;
};

Frees& frees() {
    static Frees& f = *new Frees();  // lives for the process: SDL frees until its very end
    return f;
}

void SDLCALL freeOrPutAside(void* block) {
    if (!block) return;
    Frees& f = frees();
    if (std::this_thread::get_id() == f.gameThread && malloc_usable_size(block) >= kLarge) {
        std::lock_guard<std::mutex> lock(f.mutex);
        f.putAside.push_back(block);
        return;
    }
    f.realFree(block);
}

}  // namespace

void freeLargeSdlBlocksOnWorkers() {
    static bool done = false;
    if (done || !WorkerPool::hasThreads()) return;
    done = true;
    SDL_malloc_func realMalloc = nullptr;
    SDL_calloc_func realCalloc = nullptr;
    SDL_realloc_func realRealloc = nullptr;
    Frees& f = frees();
    SDL_GetOriginalMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &f.realFree);
    // Only SDL's own C library functions are wrapped: blocks allocated before are freed by the
    // same free as before.
    SDL_malloc_func currentMalloc = nullptr;
    SDL_calloc_func currentCalloc = nullptr;
    SDL_realloc_func currentRealloc = nullptr;
    SDL_free_func currentFree = nullptr;
    SDL_GetMemoryFunctions(&currentMalloc, &currentCalloc, &currentRealloc, &currentFree);
    if (currentFree != f.realFree || currentMalloc != realMalloc) return;
    f.gameThread = std::this_thread::get_id();
    SDL_SetMemoryFunctions(realMalloc, realCalloc, realRealloc, freeOrPutAside);
}

void handOverLargeFrees() {
    Frees& f = frees();
    std::vector<void*> blocks;
    {
        std::lock_guard<std::mutex> lock(f.mutex);
        if (f.putAside.empty()) return;
        blocks.swap(f.putAside);
    }
    SDL_free_func realFree = f.realFree;
    WorkerPool::submit(
        [blocks = std::move(blocks), realFree] {
            for (void* block : blocks) realFree(block);
        },
        WorkerPool::Lane::Release);
}

#else

void freeLargeSdlBlocksOnWorkers() {}
void handOverLargeFrees() {}

#endif

}  // namespace lb::detail
