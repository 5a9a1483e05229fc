#include "core/ResourceSurvey.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/FileWriter.h"
#include "engine/Image.h"
#include "work/WorkerPool.h"

namespace lb::detail {

bool readPictureHeader(const std::string& fullPath, std::vector<uint8_t>& bytes, size_t* fileBytes) {
    // A picture the game has just written (an icon) may still be on its way to the disk.
    if (FileWriter::pendingBytes(fullPath, &bytes)) {
        if (fileBytes) *fileBytes = bytes.size();
        return true;
    }
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    if (fileBytes) *fileBytes = ::fstat(fileno(f), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    uint8_t buffer[4096];
    size_t n = std::fread(buffer, 1, sizeof buffer, f);
    bytes.assign(buffer, buffer + n);
    int w = 0, h = 0;
    // The rest only of a picture whose size was not in its start: anything else is refused as it is.
    if (n == sizeof buffer && Image::detectFormat(bytes.data(), bytes.size()) != Image::Format::Unknown &&
        !Image::readDimensions(bytes.data(), bytes.size(), w, h)) {
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool acceptedPictureSize(const std::vector<uint8_t>& header, int& width, int& height) {
    width = height = 0;
    return Image::detectFormat(header.data(), header.size()) != Image::Format::Unknown &&
           Image::readDimensions(header.data(), header.size(), width, height) && width > 0 && height > 0 &&
           width <= Image::kMaxSide && height <= Image::kMaxSide;
}

namespace {

using Files = std::unordered_map<std::string, ResourceSurvey::File>;

// Bounds for a folder that is not what it should be (a disk's worth of files).
constexpr int kMaxDepth = 16;
constexpr size_t kMaxFiles = 20000;
// Folders asked about ahead of the survey kept in mind at a time.
constexpr size_t kMostWanted = 16;

class SurveyPart;

// Whether the path lies inside the folder (at any depth).
bool isUnder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

struct State {
    std::mutex mutex;
    std::string folder;  // surveyed, or being surveyed by job
    std::shared_ptr<SurveyPart> job;  // the part of the survey in line or running
    Files files;                                // what the survey of folder has seen so far
    std::unordered_set<std::string> forgotten;  // written by the game: never answered again
    // Folders of files asked for before the survey reached them: surveyed next.
    std::vector<std::string> wanted;
    // In which turn each folder of the survey was surveyed (0 first): for tests.
    std::unordered_map<std::string, size_t> turns;
};

// Lives as long as the process: a survey may still be running while it ends.
State& state() {
    static State& s = *new State();
    return s;
}

// What is left of a survey: the folders still to look at, the next one last (depth first, in
// name order), and how many files it has seen.
struct SurveyPlan {
    std::vector<std::pair<std::string, int>> folders;  // path, depth
    size_t seen = 0;
};

// One folder of a survey. Each part queues the next behind the work in order handed in
// meanwhile (a font to prepare for the coming screen waits for one folder, not for the whole
// survey).
class SurveyPart : public WorkerTask {
public:
    explicit SurveyPart(std::shared_ptr<SurveyPlan> plan) : plan_(std::move(plan)) {}

protected:
    void run() override {
        std::shared_ptr<SurveyPart> next;
        if (!plan_->folders.empty()) {
            const size_t at = nextFolder();
            auto [folder, depth] = std::move(plan_->folders[at]);
            plan_->folders.erase(plan_->folders.begin() + static_cast<std::ptrdiff_t>(at));
            if (!survey(folder, depth)) plan_->folders.clear();
            State& s = state();
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.job.get() == this) s.turns.emplace(folder, s.turns.size());
        }
        if (!plan_->folders.empty()) next = std::make_shared<SurveyPart>(plan_);
        State& s = state();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.job.get() != this) return;  // dropped for another folder
            s.job = next;
        }
        if (next) WorkerPool::submit(next, WorkerPool::Lane::InOrder);
    }

private:
    // The folder to survey now: the one holding (or leading to) a folder the game has asked about
    // first, else the next in the plan.
    size_t nextFolder() {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        while (!s.wanted.empty()) {
            const std::string& want = s.wanted.front();
            for (size_t i = plan_->folders.size(); i-- > 0;) {
                const std::string& f = plan_->folders[i].first;
                if (want == f) {
                    s.wanted.erase(s.wanted.begin());
                    return i;
                }
                if (isUnder(want, f)) return i;
            }
            s.wanted.erase(s.wanted.begin());  // surveyed already, or not in the folder at all
        }
        return plan_->folders.size() - 1;
    }

    // A folder's files are answered for as soon as they are surveyed; its sub-folders come in
    // the next parts (those reached through links are left to the disk). False once the survey
    // was dropped or has seen too much.
    bool survey(const std::string& folder, int depth) {
        if (depth > kMaxDepth) return true;
        // Each name with what the folder says it is (a link, or nothing said, is asked about).
        std::vector<std::pair<std::string, unsigned char>> names;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.emplace_back(name, entry->d_type);
            }
            ::closedir(dir);
        }
        std::sort(names.begin(), names.end());
        Files files;
        std::vector<std::string> folders;
        for (const auto& [name, type] : names) {
            const std::string path = folder + "/" + name;
            bool isFile = type == DT_REG;
            if (type == DT_DIR) {
                folders.push_back(path);
                continue;
            }
            if (type == DT_UNKNOWN || type == DT_LNK) {
                struct stat st;
                if (::lstat(path.c_str(), &st) != 0) continue;
                if (S_ISDIR(st.st_mode)) {
                    folders.push_back(path);
                    continue;
                }
                isFile = S_ISREG(st.st_mode) || (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode));
            }
            if (!isFile) continue;
            if (++plan_->seen > kMaxFiles) return false;
            ResourceSurvey::File file;
            std::vector<uint8_t> header;
            if (readPictureHeader(path, header, &file.bytes)) file.picture = acceptedPictureSize(header, file.width, file.height);
            files.emplace(path, file);
        }
        {
            State& s = state();
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.job.get() != this) return false;  // dropped for another folder
            for (auto& entry : files)
                if (!s.forgotten.count(entry.first)) s.files.insert(std::move(entry));
        }
        // The first sub-folder is surveyed next: the plan's last.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) plan_->folders.emplace_back(std::move(*it), depth + 1);
        return true;
    }

    // Used by one part at a time: the next is queued once this one is done with it.
    const std::shared_ptr<SurveyPlan> plan_;
};

}  // namespace

void ResourceSurvey::surveyFolder(const std::string& folder) {
    if (folder.empty() || !WorkerPool::hasThreads()) return;
    State& s = state();
    std::shared_ptr<SurveyPart> job;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.folder == folder) return;
        s.folder = folder;
        s.files.clear();
        s.wanted.clear();
        s.turns.clear();
        auto plan = std::make_shared<SurveyPlan>();
        plan->folders.emplace_back(folder, 0);
        job = s.job = std::make_shared<SurveyPart>(std::move(plan));
    }
    // Needed by the screens to come, but nothing waits for it (until a file has been surveyed,
    // the disk answers for it): background work, which leaves the workers to the pictures of
    // the first frame.
    WorkerPool::submit(job, WorkerPool::Lane::InOrder);
}

bool ResourceSurvey::find(const std::string& fullPath, File* out) {
    State& s = state();
    // Never waits: while the survey is adding a folder's files (its worker may have lost the
    // processor meanwhile), the disk answers.
    std::unique_lock<std::mutex> lock(s.mutex, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    auto it = s.files.find(fullPath);
    if (it == s.files.end()) {
        // Not reached yet: its folder is surveyed next (the rest of a screen's files are there).
        if (s.job && s.wanted.size() < kMostWanted && isUnder(fullPath, s.folder)) {
            const std::string folder = fullPath.substr(0, fullPath.find_last_of('/'));
            if (std::find(s.wanted.begin(), s.wanted.end(), folder) == s.wanted.end()) s.wanted.push_back(folder);
        }
        return false;
    }
    if (out) *out = it->second;
    return true;
}

void ResourceSurvey::forget(const std::string& fullPath) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.files.erase(fullPath);
    s.forgotten.insert(fullPath);
}

void ResourceSurvey::waitForTesting() {
    for (;;) {
        std::shared_ptr<SurveyPart> job;
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            job = state().job;
        }
        if (!job) return;
        WorkerPool::finish(job);
        // Done: the next part (if any) is in line by now.
    }
}

long ResourceSurvey::turnForTesting(const std::string& folder) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().turns.find(folder);
    return it == state().turns.end() ? -1 : static_cast<long>(it->second);
}

bool ResourceSurvey::surveyingForTesting() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().job != nullptr;
}

}  // namespace lb::detail
