#include "engine/Log.h"

#include <SDL_mutex.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "work/WriterThread.h"

namespace lb {
namespace {

// Lines come from the main thread and from the HTTP workers. A line is formatted by the thread
// that logs it and handed to the sinks there, at once, in the order the lines come; its
// writing to the output (a system call, and on a busy disk more) is left to the log's own
// thread, which writes the lines in the same order. Where there are no threads (the browser
// build) lines are written as they come; there the standard output is the page's console, which
// shows a frame's lines together after it.
class LogState {
public:
    static LogState& shared() {
        // Never destroyed: lines logged while the process ends (by objects going away) are still
        // written, on the thread that logs them.
        static LogState& s = *new LogState();
        return s;
    }

    void add(std::string line, bool problem) {
        bool wake = false, tooMuch = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (sink_) sink_(line);
            if (problem && problemSink_) problemSink_(line);
            if (!started_) start();
            pending_.append(line).push_back('\n');
            if (!threaded_) {
                // Written here, in the same order (the output lock keeps a flush from
                // overtaking it).
                tooMuch = true;
            } else {
                wake = writerAsleep_;
                writerAsleep_ = false;
                // A writer that cannot keep up (a stalled disk) does not let the lines pile up.
                tooMuch = pending_.size() > kMostPendingBytes;
            }
        }
        if (wake) SDL_SemPost(wake_);
        if (tooMuch) flush();
    }

    void setSink(std::function<void(const std::string&)> s) {
        std::lock_guard<std::mutex> lock(mutex_);
        sink_ = std::move(s);
    }

    void setProblemSink(std::function<void(const std::string&)> s) {
        std::lock_guard<std::mutex> lock(mutex_);
        problemSink_ = std::move(s);
    }

    // Every line logged so far is written, on this thread when the writer has not taken it yet.
    void flush() {
        std::lock_guard<std::mutex> output(output_);
        writeOut();
    }

    // Exit: what is waiting is written, and so is every later line (of objects going away), on
    // the thread that logs it.
    void endOfProcess() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threaded_ = false;
        }
        flush();
    }

    // The lines still waiting go to the old output, then the new one is used.
    void setFile(std::FILE* opened) {
        std::lock_guard<std::mutex> output(output_);
        writeOut();
        if (file_) std::fclose(file_);
        file_ = opened;
    }

private:
    static constexpr size_t kMostPendingBytes = 1 << 20;
    static constexpr std::chrono::microseconds kGathering{1000};

    LogState() : wake_(SDL_CreateSemaphore(0)) {
        detail::WriterThread::watchForks(&LogState::beforeFork, &LogState::afterForkInParent, &LogState::afterForkInChild);
    }

    // Under mutex_: the writer starts with the first line.
    void start() {
        started_ = true;
        threaded_ = wake_ && thread_.start([this] { loop(); });
        // A normal end of the process (a return from main, exit()) writes what is still waiting.
        if (threaded_ && !exitHookSet_) {
            exitHookSet_ = true;
            std::atexit([] { shared().endOfProcess(); });
        }
    }

    // Under output_: the lines waiting are taken (the buffers are swapped, so that no memory
    // the logging threads allocated is freed here, which would wait for their allocator's lock)
    // and written.
    void writeOut() {
        writing_.clear();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            writing_.swap(pending_);
        }
        if (writing_.empty()) return;
        if (!file_ && detail::WriterThread::showOnPage(writing_.data(), writing_.size())) return;
        std::FILE* out = file_ ? file_ : stdout;
        // Whole lines to a write, no more than a pipe takes in one piece where the lines allow:
        // what others write to the same output meanwhile (a host's standard error sent to the
        // log file, a test reading standard output and error from one pipe) comes between two
        // lines, never inside one.
        for (size_t at = 0; at < writing_.size();) {
            size_t end = writing_.size();
            if (end - at > PIPE_BUF) {
                const size_t lastWhole = writing_.rfind('\n', at + PIPE_BUF - 1);
                // A line longer than that goes in a write of its own.
                const size_t cut = lastWhole != std::string::npos && lastWhole >= at ? lastWhole
                                                                                      : writing_.find('\n', at + PIPE_BUF);
                if (cut != std::string::npos) end = cut + 1;
            }
            std::fwrite(writing_.data() + at, 1, end - at, out);
            std::fflush(out);
            at = end;
        }
    }

    void loop() {
        detail::WriterThread::yieldToFrames();
        for (;;) {
            {
                std::lock_guard<std::mutex> output(output_);
                writeOut();
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Lines that came while writing are written before sleeping.
                if (!pending_.empty()) continue;
                writerAsleep_ = true;
            }
            SDL_SemWait(wake_);
            // Woken by the first line of a burst: the rest of it comes meanwhile, and is written
            // with it, without waking this thread (a system call for the logging thread) again.
            std::this_thread::sleep_for(kGathering);
        }
    }

    // fork(): both locks are held across it, so the child finds the log whole. The lines still
    // waiting are the parent's to write; the child has no writer thread and starts its own with
    // its first line.
    static void beforeFork() {
        LogState& s = shared();
        s.output_.lock();
        s.mutex_.lock();
    }
    static void afterForkInParent() {
        LogState& s = shared();
        s.mutex_.unlock();
        s.output_.unlock();
    }
    static void afterForkInChild() {
        LogState& s = shared();
        s.thread_.forget();
        s.started_ = s.threaded_ = false;
        s.writerAsleep_ = false;
        s.pending_.clear();
        // A semaphore the parent's thread waited on is not one to wait on here.
        s.wake_ = SDL_CreateSemaphore(0);
        s.mutex_.unlock();
        s.output_.unlock();
    }

    std::mutex mutex_;   // the sinks, the lines waiting, the writer's state
    std::mutex output_;  // the output: held while lines are written or the file changes
    std::function<void(const std::string&)> sink_;
    std::function<void(const std::string&)> problemSink_;
    std::string pending_;  // the lines waiting, each with its newline
    std::string writing_;  // under output_: the lines being written
    std::FILE* file_ = nullptr;  // null: standard output
    SDL_sem* wake_;
    detail::WriterThread thread_;
    bool started_ = false, threaded_ = false, writerAsleep_ = false, exitHookSet_ = false;
};

std::string format(const char* format, va_list args) {
    // Most lines fit a small buffer: formatted once.
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string line(static_cast<size_t>(n), '\0');
    std::vsnprintf(line.data(), line.size() + 1, format, args);
    return line;
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    LogState::shared().add(std::move(line), false);
}

void logProblem(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    LogState::shared().add(std::move(line), true);
}

void flushLog() { LogState::shared().flush(); }

void setLogSink(std::function<void(const std::string&)> s) { LogState::shared().setSink(std::move(s)); }

void setProblemSink(std::function<void(const std::string&)> s) { LogState::shared().setProblemSink(std::move(s)); }

bool setLogFile(const std::string& path) {
    std::FILE* opened = nullptr;
    if (!path.empty()) {
        // Appending (after the truncation), so that others may append to the same file too
        // (a host sends its standard error there); a link planted at the name is not followed.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        opened = ::fdopen(fd, "a");
        if (!opened) {
            ::close(fd);
            return false;
        }
    }
    LogState::shared().setFile(opened);
    return true;
}

}  // namespace lb
