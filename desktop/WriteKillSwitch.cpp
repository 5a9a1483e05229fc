#include "WriteKillSwitch.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/FileUtils.h"
#include "engine/FileWriter.h"

namespace desktop {

#ifdef LACEBLOOM_TEST_HOOKS
namespace {

// Writes are handed in on the game's thread and written on the writer's: the counts are shared.
// (At namespace scope: the writer writes what is left in line while the process ends.)
std::mutex gMutex;
std::string gTarget;
std::map<std::string, int> gQueued, gWrites;
int gDelayMs = 0;

const char* stageName(lb::WriteStage stage) {
    switch (stage) {
        case lb::WriteStage::Queued: return "queued";
        case lb::WriteStage::Begin: return "begin";
        case lb::WriteStage::HalfWritten: return "half";
        case lb::WriteStage::Synced: return "synced";
        case lb::WriteStage::Renamed: return "renamed";
    }
    return "?";
}

void atWriteStage(const std::string& path, lb::WriteStage stage) {
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::unique_lock<std::mutex> lock(gMutex);
    std::map<std::string, int>& counts = stage == lb::WriteStage::Queued ? gQueued : gWrites;
    if (stage == lb::WriteStage::Queued || stage == lb::WriteStage::Begin) ++counts[file];
    const int n = counts[file];
    const std::string point = file + ":" + std::to_string(n) + ":" + stageName(stage);
    std::fprintf(stderr, "write-boundary: %s %d %s\n", file.c_str(), n, stageName(stage));
    std::fflush(stderr);
    if (point == gTarget) ::kill(::getpid(), SIGKILL);
    lock.unlock();
    // A slow disk: the writes handed in meanwhile wait in line.
    if (stage == lb::WriteStage::Begin && gDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gDelayMs));
}

}  // namespace

void installWriteKillSwitchFromEnvironment() {
    const char* at = std::getenv("LACEBLOOM_KILL_AT_WRITE");
    if (!at) return;
    gTarget = at;
    if (const char* delay = std::getenv("LACEBLOOM_WRITE_DELAY_MS")) gDelayMs = std::atoi(delay);
    // Every write handed in is written, so that the n-th write of a file is the same one in
    // every run and each of its stages can be named.
    lb::FileWriter::setCoalescing(false);
    lb::FileUtils::setWriteObserver(atWriteStage);
}
#else
void installWriteKillSwitchFromEnvironment() {}
#endif

}  // namespace desktop
