/*
 * Adds up milliseconds under names in one shared table, which setEnabled() clears and ties to its
 * calling thread, and take() empties, largest total first.
 */
#include "engine/FrameTimers.h"

#include <algorithm>
#include <thread>

namespace lb {

bool FrameTimers::enabled_ = false;

namespace {
struct Counts {
    std::thread::id owner;
    std::vector<FrameTimers::Entry> entries;
};
Counts& counts() {
    static Counts c;
    return c;
}
}  // namespace

void FrameTimers::setEnabled(bool enabled) {
    counts().owner = std::this_thread::get_id();
    counts().entries.clear();
    enabled_ = enabled;
}

void FrameTimers::add(const char* name, double ms) {
    Counts& c = counts();
    // The table has no lock, so times from other threads than its owner are dropped.
    if (!enabled_ || std::this_thread::get_id() != c.owner) return;
    for (Entry& e : c.entries) {
        // Times of 2 and 3 under one name leave ms 5 and count 2.
        if (e.name == name) {
            e.ms += ms;
            ++e.count;
            return;
        }
    }
    c.entries.push_back(Entry{name, ms, 1});
}

std::vector<FrameTimers::Entry> FrameTimers::take() {
    std::vector<Entry> out;
    out.swap(counts().entries);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.ms > b.ms; });
    return out;
}

}  // namespace lb
