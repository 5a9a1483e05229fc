// Background jobs on the workers' in-order lane: they run one at a time in the order given; each
// completion is handed to the main thread through the director's queue.
#include "engine/BackgroundWork.h"

#include <cstdint>
#include <map>

#include "engine/Director.h"
#include "work/WorkerPool.h"

namespace lb {
namespace {

// Main thread only: what to call once a job is done, by id.
struct Completions {
    std::map<uint64_t, std::function<void()>> done;
    uint64_t nextId = 1;
};

Completions& completions() {
    static Completions c;
    return c;
}

void finish(uint64_t id) {
    auto& done = completions().done;
    auto it = done.find(id);
    if (it == done.end()) return;
    std::function<void()> callback = std::move(it->second);
    done.erase(it);
    if (callback) callback();
}

}  // namespace

void BackgroundWork::run(std::function<void()> work, std::function<void()> done) {
    const uint64_t id = completions().nextId++;
    completions().done[id] = std::move(done);
    detail::WorkerPool::submit(
        [work = std::move(work), id]() mutable {
            if (work) work();
            // The work's own closure (and whatever it holds) goes here; only the id crosses back.
            work = nullptr;
            Director::shared().runOnMainThread([id] { finish(id); });
        },
        detail::WorkerPool::Lane::InOrder);
}

struct WorkAhead::Task : detail::WorkerTask {
    explicit Task(std::function<void()> w) : work(std::move(w)) {}
    std::function<void()> work;

protected:
    void run() override {
        if (work) work();
        work = nullptr;
    }
};

WorkAhead::WorkAhead(std::function<void()> work) : task_(std::make_shared<Task>(std::move(work))) {
    detail::WorkerPool::submit(task_, detail::WorkerPool::Lane::Ahead);
}

WorkAhead::~WorkAhead() {
    // Not needed after all: dropped if not begun, else left to finish on its worker.
    detail::WorkerPool::abandon(std::move(task_));
}

void WorkAhead::finish() { detail::WorkerPool::finish(task_); }

bool WorkAhead::isDone() const { return task_->isDone(); }

size_t BackgroundWork::pendingCount() { return completions().done.size(); }

bool BackgroundWork::hasWorkerThread() { return detail::WorkerPool::hasThreads(); }

}  // namespace lb
