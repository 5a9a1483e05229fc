#pragma once

#include <cstddef>
#include <functional>

namespace lb {

// Long work (decoding a picture, say) away from the game's thread. `work` runs on a worker
// thread where the platform has threads, else at once on the calling thread (a build-time
// choice: the browser build has none). `done` always runs later on the main thread, during a
// frame, after `work` has returned, and never from inside run().
//
// `work` must touch no engine object (nothing reference-counted, no node, no log sink that
// does): give it plain data and let `done` hand the result to the game.
class BackgroundWork {
public:
    // Main thread only.
    static void run(std::function<void()> work, std::function<void()> done);
    // Jobs whose `done` has not run yet (main thread only; tests wait on it).
    static size_t pendingCount();
    // Whether `work` runs on another thread in this build.
    static bool hasWorkerThread();
};

}  // namespace lb
