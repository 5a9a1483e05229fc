// Background work where there are no threads (the browser build): the work runs at once on the
// calling thread; its completion still comes later, from the director's queue, as with a worker.
#include "engine/BackgroundWork.h"

#include <memory>

#include "engine/Director.h"

namespace lb {
namespace {
size_t& pending() {
    static size_t count = 0;
    return count;
}
}  // namespace

void BackgroundWork::run(std::function<void()> work, std::function<void()> done) {
    if (work) work();
    ++pending();
    Director::shared().runOnMainThread([done = std::move(done)] {
        --pending();
        if (done) done();
    });
}

size_t BackgroundWork::pendingCount() { return pending(); }

bool BackgroundWork::hasWorkerThread() { return false; }

}  // namespace lb
