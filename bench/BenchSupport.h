#pragma once

// Small helpers of the game's benchmarks.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/FileUtils.h"

// A fresh writable folder under /tmp for the whole program, removed when it ends.
inline void useScratchWritableFolder(const char* name) {
    struct Scratch {
        explicit Scratch(const char* name) {
            std::string pattern = std::string("/tmp/lacebloom-") + name + "-XXXXXX";
            if (!mkdtemp(pattern.data())) std::abort();
            path = pattern;
            lb::FileUtils::shared().setWritablePath(path);
        }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static Scratch scratch(name);
}

// Standard output sent to /dev/null for a scope: the engine's log lines still cost what they
// cost, but stay out of the benchmark's table.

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
