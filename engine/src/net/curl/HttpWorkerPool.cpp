/*
 * Runs queued jobs on a fixed set of threads that share one queue under mutex_. submit() adds a
 * job and wakes one worker; run() takes the oldest, transfers it and hands it to finished_. The
 * destructor sets stopping_, which ends both waiting workers and running transfers.
 */
#include "net/curl/HttpWorkerPool.h"

namespace lb {
namespace detail {

HttpWorkerPool::HttpWorkerPool(size_t threadCount, Finished finished)
    : finished_(std::move(finished)) {
    threads_.reserve(threadCount);
    for (size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { run(); });
}

HttpWorkerPool::~HttpWorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex although atomic: otherwise a worker between testing the condition
        // and falling asleep could miss the wake-up, and join() would hang.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void HttpWorkerPool::submit(std::shared_ptr<HttpJob> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HttpWorkerPool::run() {
    for (;;) {
        std::shared_ptr<HttpJob> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs without the lock, so other workers can take jobs meanwhile.
        performTransfer(*job, stopping_);
        // A transfer cut short by shutting down is nobody's answer.
        if (!stopping_) finished_(std::move(job));
    }
}

}  // namespace detail
}  // namespace lb
