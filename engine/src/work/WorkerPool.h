#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lb::detail {

// A piece of work for the engine's workers. Its run() touches no engine object (nothing
// reference-counted, no node, no log sink that does): it gets plain data and leaves plain data.
class WorkerTask {
public:
    virtual ~WorkerTask() = default;
    // Whether run() has returned.
    bool isDone() const;
    // The pool's: runs the work, then marks it done and wakes whoever waits for it.
    void runAndSignal();

protected:
    // On a worker thread, or on the thread that finishes the task (WorkerPool::finish).
    virtual void run() = 0;

private:
    friend class WorkerPool;
    void waitUntilDone();

    mutable std::mutex mutex_;
    std::condition_variable doneSignal_;
    bool done_ = false;
};

// Plain RGBA pixels (4 bytes a pixel, rows of width * 4 bytes) a worker makes for a texture.
class PixelsToCome : public WorkerTask {
public:
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width x height pixels once done; empty when making them failed
    std::string problem;        // why they could not be made (logged by the main thread)
};

// The engine's one set of worker threads (a build-time choice: the browser build has none, and
// there the work is done on the calling thread, at the moment each lane says).
//
// Work for a coming frame (pictures, text) goes first, to any free worker; work in order (the
// background jobs) runs one at a time, so it never holds more than one worker and pictures of a
// screen being built always find one; letting go of memory comes last.
class WorkerPool {
public:
    enum class Lane {
        // Needed by a coming frame, which calls finish() on it. Without threads: done by finish().
        Ahead,
        // One at a time, in the order given. Without threads: at once.
        InOrder,
        // Freeing memory: whenever a worker is idle. Without threads: at once.
        Release,
    };

    // Main thread; also a job in order, for its own next part (which then runs after the work
    // in order handed in meanwhile), and a task calling in help with its own work (a scaled
    // copy's bands).
    static void submit(std::shared_ptr<WorkerTask> task, Lane lane);
    static void submit(std::function<void()> work, Lane lane);
    enum class Finished { AlreadyDone, DoneHere, Waited };
    // Main thread: the task done, here and now when no worker has begun it, else waiting for
    // the worker that has. Says which (for the frame's stopwatches).
    static Finished finish(const std::shared_ptr<WorkerTask>& task);
    // Main thread: a task no longer wanted. Dropped if not begun; else what it holds is let go
    // on a worker.
    static void abandon(std::shared_ptr<WorkerTask> task);
    // Main thread: takes the task back when no worker has begun it (true: it will not run).
    static bool cancel(const std::shared_ptr<WorkerTask>& task);
    // Whether work runs on other threads in this build.
    static bool hasThreads();
    // As the program ends, the workers are stopped (work queued dropped, work running waited
    // for) before the exit handlers registered so far run. For a library the workers use that
    // frees its own tables in exit handlers it registers on first use: called once after that.
    // Without it the pool stops when its own object goes, after those handlers.
    static void stopFirstAtExit();
};

}  // namespace lb::detail
