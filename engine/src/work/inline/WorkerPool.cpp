// Workers where there are no threads (the browser build): work in order and freeing are done at
// once; work for a coming frame waits for the frame that finishes it, so it leaves the frame
// that asked for it (a screen being built) for the one that needs it (its first drawing).
#include "work/WorkerPool.h"

namespace lb::detail {

void WorkerPool::submit(std::shared_ptr<WorkerTask> task, Lane lane) {
    if (task && lane != Lane::Ahead) task->runAndSignal();
}

bool WorkerPool::cancel(const std::shared_ptr<WorkerTask>& task) { return !task->isDone(); }

bool WorkerPool::hasThreads() { return false; }

void WorkerPool::stopFirstAtExit() {}

}  // namespace lb::detail
