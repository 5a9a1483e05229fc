#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace lb {
namespace {

// Lines come from the main thread and from the HTTP workers: one lock covers the output and
// both sinks.
struct LogState {
    std::mutex mutex;
    std::function<void(const std::string&)> sink;
    std::function<void(const std::string&)> problemSink;
    std::FILE* file = nullptr;  // null: standard output
};

LogState& state() {
    static LogState s;
    return s;
}

std::string format(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

void write(const std::string& line, bool problem) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::FILE* out = s.file ? s.file : stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
    if (s.sink) s.sink(line);
    if (problem && s.problemSink) s.problemSink(line);
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    write(line, false);
}

void logProblem(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    write(line, true);
}

void setLogSink(std::function<void(const std::string&)> s) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sink = std::move(s);
}

void setProblemSink(std::function<void(const std::string&)> s) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().problemSink = std::move(s);
}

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
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = opened;
    return true;
}

}  // namespace lb
