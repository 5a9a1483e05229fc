// No threads (the browser build): the file writer writes on the thread that hands a write in.
#include "work/WriterThread.h"

namespace lb::detail {

bool WriterThread::start(std::function<void()>) { return false; }
void WriterThread::join() {}
void WriterThread::forget() {}
void WriterThread::yieldToFrames() {}
void WriterThread::watchForks(void (*)(), void (*)(), void (*)()) {}

}  // namespace lb::detail
