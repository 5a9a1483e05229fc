#pragma once

#include <cstddef>
#include <functional>
#include <memory>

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

// Short work whose result a coming frame needs (reading and parsing a file it will use, say),
// started now on the first free worker, ahead of the background jobs. The frame that needs it
// calls finish(): done there if no worker has begun it, else waited for. Without threads it runs
// in finish(). The same rule as above: `work` touches no engine object.
class WorkAhead {
public:
    // Main thread.
    explicit WorkAhead(std::function<void()> work);
    ~WorkAhead();
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;
    // Main thread: once it returns, `work` has run (here or on a worker).
    void finish();
    // Whether `work` has run (its results can be taken without waiting).
    bool isDone() const;

private:
    struct Task;
    std::shared_ptr<Task> task_;
};

}  // namespace lb
