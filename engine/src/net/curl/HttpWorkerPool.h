#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/HttpJob.h"

namespace lb {
namespace detail {

// A few threads that run queued transfers. The finished callback runs on the worker thread that
// did the transfer. Destroying the pool aborts running transfers, drops queued ones and joins.
class HttpWorkerPool {
public:
    using Finished = std::function<void(std::shared_ptr<HttpJob>)>;

    HttpWorkerPool(size_t threadCount, Finished finished);
    ~HttpWorkerPool();
    HttpWorkerPool(const HttpWorkerPool&) = delete;
    HttpWorkerPool& operator=(const HttpWorkerPool&) = delete;

    void submit(std::shared_ptr<HttpJob> job);

private:
    void run();

    Finished finished_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<HttpJob>> queue_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

}  // namespace detail
}  // namespace lb
