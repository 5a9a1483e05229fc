#pragma once

#include <cstddef>
#include <functional>

namespace lb::detail {

// The file writer's own thread, where the platform has threads (a build-time choice).
class WriterThread {
public:
    // Runs `loop` on a new thread; false where there are none (the writer then writes on the
    // thread that hands a write in).
    bool start(std::function<void()> loop);
    // Waits for the loop to return.
    void join();
    // In a child made by fork() the thread does not exist: drop it without joining.
    void forget();
    // Called on the thread started: it never takes the processor from the game's thread when
    // woken, while still getting its share (where the system offers that).
    static void yieldToFrames();
    // Where there are threads, the three are called around every fork() (pthread_atfork).
    static void watchForks(void (*before)(), void (*inParent)(), void (*inChild)());
    // Where the standard output is a page's console (the browser build), whole lines (each with
    // its newline) are handed to it here: the lines of a frame are shown together, as one
    // message, once the frame is over. False where the standard output is a file or a pipe;
    // the caller then writes them there.
    static bool showOnPage(const char* lines, size_t length);

private:
    void* thread_ = nullptr;
};

}  // namespace lb::detail
