#include "engine/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>

#include "core/ResourceSurvey.h"
#include "core/WriteStages.h"
#include "engine/FileWriter.h"
#include "engine/FrameTimers.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/WritableStorage.h"

namespace lb {
namespace {

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

bool regularFileExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils utils;
    return utils;
}

FileUtils::FileUtils() {
    if (const char* root = std::getenv("LACEBLOOM_RESOURCE_ROOT")) root_ = root;
}

void FileUtils::setResourceRoot(const std::string& root) {
    root_ = root;
    surveyResources();
}

void FileUtils::setResourceDirectory(const std::string& dir) {
    resourceDir_ = dir;
    surveyResources();
}

void FileUtils::surveyResources() const {
    if (!resourceDir_.empty()) detail::ResourceSurvey::surveyFolder(joinPath(root_, resourceDir_));
}

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    FrameTimers::Scope timer("file path lookup");
    if (path.empty() || isAbsolute(path)) return path;
    std::string first;
    if (resourceDir_.empty()) {
        first = joinPath(root_, path);
    } else {
        // The resource folder is surveyed on a worker from the moment it is set: what the
        // survey has seen needs no look.
        first = joinPath(joinPath(root_, resourceDir_), path);
        if (detail::ResourceSurvey::find(first)) return first;
    }
    if (regularFileExists(first)) return first;
    std::string second = joinPath(root_, path);
    if (regularFileExists(second)) return second;
    return first;
}

bool FileUtils::isFileExist(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    return FileWriter::pendingBytes(full, nullptr) || regularFileExists(full);
}

bool FileUtils::getFileData(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) const {
    FrameTimers::Scope timer("file read");
    out.clear();
    std::string full = fullPathForFilename(path);
    // A file the game has just written may still be on its way to the disk: its newest bytes.
    if (FileWriter::pendingBytes(full, &out)) {
        if (out.size() <= maxBytes) return true;
        out.clear();
        return false;
    }
    FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    bool tooLong = false;
    while (!tooLong && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        tooLong = n > maxBytes - out.size();
        if (!tooLong) out.insert(out.end(), buf, buf + n);
    }
    bool ok = !std::ferror(f) && !tooLong;
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<uint8_t> data;
    if (!getFileData(path, data)) return std::string();
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    if (writable_.empty()) {
        std::string dir;
        if (const char* env = std::getenv("LACEBLOOM_WRITABLE_DIR"); env && *env) dir = env;
        else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) dir = joinPath(xdg, "lacebloom");
        else if (const char* home = std::getenv("HOME"); home && *home)
            dir = joinPath(home, ".local/share/lacebloom");
        else dir = "/tmp/lacebloom";
        if (dir.back() != '/') dir += '/';
        writable_ = dir;
    }
    // Made again if it went (one look when it is there, not one per folder of its path).
    struct stat st;
    if (::stat(writable_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) createDirectories(writable_);
    return writable_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = dir;
    if (!writable_.empty() && writable_.back() != '/') writable_ += '/';
}

bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Atomic writes run on the file writer's thread, which writes what is left in line while the
// process ends: what they use lives at namespace scope, made before and destroyed after any
// function's static (the writer is one).
std::atomic<WriteObserver> gWriteObserver{nullptr};
std::random_device gRandomDevice;
std::mutex gRandomMutex;
std::function<std::string()> gTempSuffixSource;

void observe(const std::string& path, WriteStage stage) {
    if (WriteObserver observer = gWriteObserver.load()) observer(path, stage);
}

// Six letters and digits from the system's random source: a name nobody can plant in advance.
std::string randomSuffix() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::lock_guard<std::mutex> lock(gRandomMutex);
    std::string out(6, 'x');
    for (char& c : out) c = kAlphabet[gRandomDevice() % (sizeof kAlphabet - 1)];
    return out;
}

bool writeAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    return true;
}

std::string parentDir(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Temporary files of `path` that a killed process left behind ("<name>.tmp-XXXXXX").
void removeLeftoverTemporaries(const std::string& path) {
    const std::string dir = parentDir(path);
    const size_t slash = path.find_last_of('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        // unlink removes a link itself, never what it points at.
        ::unlinkat(::dirfd(d), name.c_str(), 0);
    }
    ::closedir(d);
}

}  // namespace

void detail::observeWrite(const std::string& path, WriteStage stage) { observe(path, stage); }

void FileUtils::setWriteObserver(WriteObserver observer) { gWriteObserver = observer; }

void FileUtils::setTemporarySuffixSourceForTesting(std::function<std::string()> source) {
    gTempSuffixSource = std::move(source);
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    FrameTimers::Scope timer("file write");
    observe(path, WriteStage::Begin);
    // A new file of a name never used before, in the same folder (so the rename stays on one
    // file system). O_EXCL and O_NOFOLLOW: whatever already sits at that name, a planted link
    // included, makes the open fail instead of being followed or reused.
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = path + ".tmp-" + (gTempSuffixSource ? gTempSuffixSource() : randomSuffix());
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    auto fail = [&] {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    const char* p = static_cast<const char*>(data);
    const size_t half = size / 2;
    if (!writeAll(fd, p, half)) return fail();
    observe(path, WriteStage::HalfWritten);
    if (!writeAll(fd, p + half, size - half)) return fail();
    if (::fsync(fd) != 0) return fail();
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    observe(path, WriteStage::Synced);
    detail::ResourceSurvey::forget(path);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable (in a browser: copy it to persistent storage).
    storage::commit(path);
    removeLeftoverTemporaries(path);
    observe(path, WriteStage::Renamed);
    return true;
}

void FileUtils::notifyMissing(const std::string& path) const {
    log("File not found or unreadable: %s", path.c_str());
    if (popupNotify_) messageBox("Get data from file(" + path + ") failed!", "Notification");
}

}  // namespace lb
