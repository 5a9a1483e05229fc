// The file writer's thread: one plain thread.
#include "work/WriterThread.h"

#include <pthread.h>
#include <sched.h>

#include <thread>

namespace lb::detail {

bool WriterThread::start(std::function<void()> loop) {
    thread_ = new std::thread(std::move(loop));
    return true;
}

void WriterThread::join() {
    auto* thread = static_cast<std::thread*>(thread_);
    thread_ = nullptr;
    if (!thread) return;
    if (thread->joinable()) thread->join();
    delete thread;
}

// The object is left as it is (a std::thread of a thread this process does not have cannot be
// destroyed): a few bytes, once, in a forked child.
void WriterThread::forget() { thread_ = nullptr; }

void WriterThread::yieldToFrames() {
#ifdef __linux__
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}

void WriterThread::watchForks(void (*before)(), void (*inParent)(), void (*inChild)()) {
    pthread_atfork(before, inParent, inChild);
}

bool WriterThread::showOnPage(const char*, size_t) { return false; }

}  // namespace lb::detail
