#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace lb {

// Named stopwatches around the costly steps of a frame (decoding, text, file look-ups, scene
// building), for a benchmark or a developer to see where a slow frame went. Off by default:
// then a scope costs one test of a flag. Only the main thread's scopes are counted.
class FrameTimers {
public:
    struct Entry {
        std::string name;
        double ms = 0;   // all scopes of that name since the last take(), nested ones included
        int count = 0;
    };

    static void setEnabled(bool enabled);
    static bool enabled() { return enabled_; }
    // What was counted since the last call, costliest first; starts a new count.
    static std::vector<Entry> take();
    // Adds a duration measured elsewhere (main thread).
    static void add(const char* name, double ms);

    // Times its own lifetime under the name (a string literal).
    class Scope {
    public:
        explicit Scope(const char* name) : name_(enabled_ ? name : nullptr) {
            if (name_) start_ = std::chrono::steady_clock::now();
        }
        ~Scope() {
            if (name_)
                add(name_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const char* name_;
        std::chrono::steady_clock::time_point start_;
    };

private:
    static bool enabled_;
};

}  // namespace lb
