/*
 * Settles who runs a task and tells other threads when it is done. finish() and abandon() ask
 * cancel() first; only when it fails do they wait or pass the task on. The done flag is guarded by
 * the task's mutex.
 */
#include "work/WorkerPool.h"

namespace lb::detail {

bool WorkerTask::isDone() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

void WorkerTask::runAndSignal() {
    run();
    {
        // Locked only after run(), so isDone() need not wait out the work; a waiter cannot miss
        // the flag, and sees run()'s results.
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    doneSignal_.notify_all();
}

void WorkerTask::waitUntilDone() {
    std::unique_lock<std::mutex> lock(mutex_);
    doneSignal_.wait(lock, [this] { return done_; });
}

WorkerPool::Finished WorkerPool::finish(const std::shared_ptr<WorkerTask>& task) {
    if (!task || task->isDone()) return Finished::AlreadyDone;
    if (cancel(task)) {
        task->runAndSignal();
        return Finished::DoneHere;
    }
    task->waitUntilDone();
    return Finished::Waited;
}

void WorkerPool::abandon(std::shared_ptr<WorkerTask> task) {
    if (!task || cancel(task)) return;
    // Whichever reference goes last, this one or the running worker's, destroys the task.
    submit([task = std::move(task)]() mutable { task.reset(); }, Lane::Release);
}

namespace {
class FunctionTask : public WorkerTask {
public:
    explicit FunctionTask(std::function<void()> work) : work_(std::move(work)) {}

protected:
    void run() override {
        if (work_) work_();
        // The closure (and whatever it holds) goes on the thread that ran it.
        work_ = nullptr;
    }

private:
    std::function<void()> work_;
};
}  // namespace

void WorkerPool::submit(std::function<void()> work, Lane lane) {
    submit(std::make_shared<FunctionTask>(std::move(work)), lane);
}

}  // namespace lb::detail
