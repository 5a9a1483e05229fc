#pragma once

// Standard output sent to /dev/null for a scope: the engine's log lines still cost what they
// cost, but stay out of the benchmark's table.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        savedStdout();  // taken while it still is the real one
        ::dup2(devNull(), 1);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        ::dup2(savedStdout(), 1);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    static int devNull() {
        static const int fd = ::open("/dev/null", O_WRONLY);
        return fd;
    }
    static int savedStdout() {
        static const int fd = ::dup(1);
        return fd;
    }
};
