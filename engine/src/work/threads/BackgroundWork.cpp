// Background work on one worker thread: jobs run in the order given, their completions are
// handed to the main thread through the director's queue.
#include "engine/BackgroundWork.h"

#include <SDL_thread.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/Director.h"

namespace lb {
namespace {

class Worker {
public:
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void submit(uint64_t id, std::function<void()> work) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.emplace_back(id, std::move(work));
            if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        }
        wake_.notify_one();
    }

    // Main thread only: what to call once a job is done, by id.
    std::map<uint64_t, std::function<void()>> done;
    uint64_t nextId = 1;

private:
    void loop() {
        for (;;) {
            std::pair<uint64_t, std::function<void()>> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job.second();
            // SDL keeps per-thread data (its error text) that only this thread can free.
            SDL_TLSCleanup();
            // The work's own closure (and whatever it holds) goes here, on this thread; only the
            // id crosses back.
            job.second = nullptr;
            const uint64_t id = job.first;
            Director::shared().runOnMainThread([this, id] { finish(id); });
        }
    }

    void finish(uint64_t id) {
        auto it = done.find(id);
        if (it == done.end()) return;
        std::function<void()> callback = std::move(it->second);
        done.erase(it);
        if (callback) callback();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<uint64_t, std::function<void()>>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

Worker& worker() {
    // Made after the director, so destroyed before it: the thread is joined while the queue it
    // posts to still exists.
    Director::shared();
    static Worker w;
    return w;
}

}  // namespace

void BackgroundWork::run(std::function<void()> work, std::function<void()> done) {
    Worker& w = worker();
    const uint64_t id = w.nextId++;
    w.done[id] = std::move(done);
    w.submit(id, std::move(work));
}

size_t BackgroundWork::pendingCount() { return worker().done.size(); }

bool BackgroundWork::hasWorkerThread() { return true; }

}  // namespace lb
