// The workers: a few threads, started with the first work, taking work for a coming frame
// first, then the next job in order (one at a time), then freeing.
#include "work/WorkerPool.h"

#include <SDL_mutex.h>
#include <SDL_thread.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <thread>
#include <vector>

#include "engine/Director.h"

namespace lb::detail {
namespace {

using Task = std::shared_ptr<WorkerTask>;
using Lane = WorkerPool::Lane;

// Set once the pool has gone, as the program ends: what is handed over later (pictures let go by
// caches that go after it) is done on the spot, and nothing waits for a worker.
bool gWorkersGone = false;

// Set on a worker while it runs a job in order: what that job queues in order (its own next
// part) is taken by this worker once the job returns, so no other worker needs waking for it.
thread_local bool tRunningInOrder = false;

class Workers {
public:
    Workers() : wake_(SDL_CreateSemaphore(0)) { gLive = this; }

    ~Workers() { stop(); }

    // Main thread, as the program ends: what is queued is dropped, what runs is waited for, and
    // the threads end. Once; later work is done on the spot.
    void stop() {
        if (gWorkersGone) return;
        std::deque<Task> release;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            ahead_.clear();
            inOrder_.clear();
            release.swap(release_);
        }
        for (size_t i = 0; i < threads_.size(); ++i) SDL_SemPost(wake_);  // each sees stopping_
        for (std::thread& t : threads_) t.join();
        SDL_DestroySemaphore(wake_);
        // What was handed over to be let go still is.
        for (Task& task : release) run(task);
        gWorkersGone = true;
        gLive = nullptr;
    }

    // The pool, once made and until it stops (for the exit handler).
    static inline std::atomic<Workers*> gLive{nullptr};

    void submit(Task task, Lane lane) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The pool is going (the process ends) and a job in order queues its next part: it is
            // dropped, and no thread is started that the pool would not wait for.
            if (stopping_) return;
            queueOf(lane).push_back(std::move(task));
            // Threads start with the first work, up to a few (decoding is memory-bound beyond
            // that, and other work shares the machine).
            const size_t queued = ahead_.size() + inOrder_.size() + release_.size();
            const size_t wanted = std::min<size_t>(queued + busy_, maxThreads());
            while (threads_.size() < wanted) threads_.emplace_back([this] { loop(); });
            // Waking a worker costs the frame a system call (on a busy machine it can cost a good
            // part of a millisecond): it is done only when no worker will look at the queues
            // soon. Busy ones look again before they sleep, except the one on a background job,
            // which may be long; a worker that takes work and sees more wakes the next one.
            const size_t awake = threads_.size() - sleeping_ + posted_;
            const size_t lookingSoon = awake - (inOrderRunning_ ? 1 : 0);
            post = lookingSoon == 0 && sleeping_ > posted_ && !(lane == Lane::InOrder && tRunningInOrder);
            if (post) ++posted_;
        }
        // A semaphore, not a condition variable: signalling one can wait for a woken worker to
        // get the CPU, which on a busy machine stalls the frame that handed over the work.
        if (post) SDL_SemPost(wake_);
    }

    bool withdraw(const Task& task) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::deque<Task>* queue : {&ahead_, &inOrder_, &release_}) {
            auto it = std::find(queue->begin(), queue->end(), task);
            if (it != queue->end()) {
                queue->erase(it);
                return true;
            }
        }
        return false;
    }

private:
    // At least two, so that a long background job never holds up the pictures of a screen.
    // Asked once: the count of processors comes from a file under /sys each time it is asked.
    static size_t maxThreads() {
        static const size_t most = std::max(2u, std::min(3u, std::thread::hardware_concurrency()));
        return most;
    }

    std::deque<Task>& queueOf(Lane lane) {
        return lane == Lane::Ahead ? ahead_ : lane == Lane::InOrder ? inOrder_ : release_;
    }

    static void run(Task& task) {
        task->runAndSignal();
        // SDL keeps per-thread data (its error text) that only this thread can free.
        SDL_TLSCleanup();
        task.reset();  // what the work held goes here, on this thread
    }

    void loop() {
#ifdef __linux__
        // Batch scheduling: a worker woken by new work does not preempt the thread that handed
        // it over (the game's, in the middle of a frame); it still gets its share of the CPU.
        sched_param param{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
        for (;;) {
            Task task;
            bool inOrder = false, wakeNext = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) return;
                if (!ahead_.empty()) {
                    task = std::move(ahead_.front());
                    ahead_.pop_front();
                } else if (!inOrder_.empty() && !inOrderRunning_) {
                    task = std::move(inOrder_.front());
                    inOrder_.pop_front();
                    inOrder = inOrderRunning_ = true;
                } else if (!release_.empty()) {
                    task = std::move(release_.front());
                    release_.pop_front();
                }
                if (task) ++busy_;
                else ++sleeping_;
                // More work than this worker: the next one is woken from here, not by the frame.
                const bool more = !ahead_.empty() || (!inOrder_.empty() && !inOrderRunning_) || !release_.empty();
                wakeNext = task && more && posted_ < sleeping_;
                if (wakeNext) ++posted_;
            }
            if (wakeNext) SDL_SemPost(wake_);
            if (!task) {
                SDL_SemWait(wake_);
                std::lock_guard<std::mutex> lock(mutex_);
                --sleeping_;
                if (posted_ > 0) --posted_;
                continue;
            }
            tRunningInOrder = inOrder;
            run(task);
            tRunningInOrder = false;
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
            if (inOrder) inOrderRunning_ = false;
        }
    }

    std::mutex mutex_;
    SDL_sem* wake_;
    std::deque<Task> ahead_, inOrder_, release_;
    std::vector<std::thread> threads_;
    size_t busy_ = 0;
    size_t sleeping_ = 0;  // workers waiting on wake_
    size_t posted_ = 0;    // posts to wake_ not yet taken
    bool inOrderRunning_ = false;
    bool stopping_ = false;
};

Workers& workers() {
    // Made after the director, so gone before it: no worker outlives the queue it posts to.
    Director::shared();
    static Workers w;
    return w;
}

}  // namespace

void WorkerPool::submit(std::shared_ptr<WorkerTask> task, Lane lane) {
    if (!task) return;
    if (gWorkersGone) {
        task->runAndSignal();
        return;
    }
    workers().submit(std::move(task), lane);
}

bool WorkerPool::cancel(const std::shared_ptr<WorkerTask>& task) {
    // With the pool gone no worker will run it.
    if (gWorkersGone) return task && !task->isDone();
    return workers().withdraw(task);
}

bool WorkerPool::hasThreads() { return true; }

void WorkerPool::stopFirstAtExit() {
    // Exit handlers run last registered first: this one before those of the library that asks.
    std::atexit([] {
        if (Workers* pool = Workers::gLive.load()) pool->stop();
    });
}

}  // namespace lb::detail
