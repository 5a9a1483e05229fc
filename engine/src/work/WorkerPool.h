#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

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

    // Main thread.
    static void submit(std::shared_ptr<WorkerTask> task, Lane lane);
    static void submit(std::function<void()> work, Lane lane);
    // Main thread: the task done, here and now when no worker has begun it, else waiting for
    // the worker that has.
    static void finish(const std::shared_ptr<WorkerTask>& task);
    // Main thread: takes the task back when no worker has begun it (true: it will not run).
    static bool cancel(const std::shared_ptr<WorkerTask>& task);
    // Whether work runs on other threads in this build.
    static bool hasThreads();
};

}  // namespace lb::detail
