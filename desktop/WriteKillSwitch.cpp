#include "WriteKillSwitch.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/FileUtils.h"

namespace desktop {

#ifdef LACEBLOOM_TEST_HOOKS
namespace {

std::string& target() {
    static std::string t;
    return t;
}

const char* stageName(lb::WriteStage stage) {
    switch (stage) {
        case lb::WriteStage::Begin: return "begin";
        case lb::WriteStage::HalfWritten: return "half";
        case lb::WriteStage::Synced: return "synced";
        case lb::WriteStage::Renamed: return "renamed";
    }
    return "?";
}

void atWriteStage(const std::string& path, lb::WriteStage stage) {
    static std::map<std::string, int> writes;
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (stage == lb::WriteStage::Begin) ++writes[file];
    const std::string point = file + ":" + std::to_string(writes[file]) + ":" + stageName(stage);
    std::fprintf(stderr, "write-boundary: %s %d %s\n", file.c_str(), writes[file], stageName(stage));
    std::fflush(stderr);
    if (point == target()) ::kill(::getpid(), SIGKILL);
}

}  // namespace

void installWriteKillSwitchFromEnvironment() {
    const char* at = std::getenv("LACEBLOOM_KILL_AT_WRITE");
    if (!at) return;
    target() = at;
    lb::FileUtils::setWriteObserver(atWriteStage);
}
#else
void installWriteKillSwitchFromEnvironment() {}
#endif

}  // namespace desktop
