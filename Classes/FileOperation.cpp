#include "FileOperation.h"

#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/BackgroundWork.h"

namespace {
constexpr const char* kCacheFileName = "ads.data";
constexpr const char* kDefaultAnswer = "SampleJson.txt";

// What a reading of the answer depended on: the saved answer's file as it was on the disk (or
// that there was none) and where the packaged default was.
struct Sources {
    std::string cachePath, defaultPath;
    bool cacheExists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {0, 0};
    bool cacheWriteOnItsWay = false;

    static Sources now(std::string cachePath, std::string defaultPath) {
        Sources s;
        s.cachePath = std::move(cachePath);
        s.defaultPath = std::move(defaultPath);
        s.cacheWriteOnItsWay = lb::FileWriter::pendingBytes(s.cachePath, nullptr);
        struct stat st;
        if (::stat(s.cachePath.c_str(), &st) == 0) {
            s.cacheExists = true;
            s.device = st.st_dev;
            s.inode = st.st_ino;
            s.size = st.st_size;
            s.modified = st.st_mtim;
        }
        return s;
    }

    bool same(const Sources& o) const {
        // Bytes on their way answer reads, and may change before they land: not vouched for.
        if (cacheWriteOnItsWay || o.cacheWriteOnItsWay) return false;
        if (cachePath != o.cachePath || defaultPath != o.defaultPath || cacheExists != o.cacheExists) return false;
        return !cacheExists || (device == o.device && inode == o.inode && size == o.size &&
                                modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec);
    }
};

// Reads and parses the answer: no engine object is touched but the file reads, which are safe
// on a worker for full paths.
FileOperation::Answer readAndParse(const Sources& sources) {
    lb::FileUtils& files = lb::FileUtils::shared();
    std::vector<uint8_t> data;
    std::optional<std::string> text;
    bool packaged = false;
    // A saved copy longer than any answer the client accepts is not one it wrote: it is skipped
    // like an unreadable one rather than read and parsed at every start.
    if (files.getFileData(sources.cachePath, data, FileOperation::kMaxAnswerBytes)) {
        text.emplace(data.begin(), data.end());
    } else if (!sources.defaultPath.empty() && files.getFileData(sources.defaultPath, data)) {
        text.emplace(data.begin(), data.end());
        packaged = true;
    }
    FileOperation::Answer answer = FileOperation::parse(text ? text->c_str() : nullptr);
    answer.text = std::move(text);
    answer.packaged = packaged;
    return answer;
}

// The answer read ahead on a worker.
struct AnswerAhead {
    struct Reading {
        explicit Reading(Sources s) : sources(std::move(s)) {}
        const Sources sources;  // as they were when asked for (the reading follows at once)
        std::shared_ptr<const FileOperation::Answer> answer;
    };
    // Shared with the work, which may still run after this has gone.
    std::shared_ptr<Reading> reading;
    std::unique_ptr<lb::WorkAhead> work;
};

// Main thread: the reading ahead, and kept after it is used while the files stay as they were
// (the client reads the answer once for each part it falls back for).
std::shared_ptr<AnswerAhead>& ahead() {
    static auto& a = *new std::shared_ptr<AnswerAhead>();  // nothing to let go as the process ends
    return a;
}

Sources currentSources() {
    lb::FileUtils& files = lb::FileUtils::shared();
    std::string defaultPath = files.fullPathForFilename(kDefaultAnswer);
    return Sources::now(FileOperation::cachePath(), std::move(defaultPath));
}

}  // namespace

const size_t FileOperation::kMaxAnswerBytes;

std::string FileOperation::cachePath() {
    return lb::FileUtils::shared().getWritablePath() + kCacheFileName;
}

void FileOperation::saveToFile(const std::string& text, lb::FileWriter::Done done) {
    const std::string path = cachePath();
    ahead().reset();  // another answer from now on
    lb::FileWriter::write(path, text, [path, done = std::move(done)](bool written) {
        if (!written) lb::log("can not create file %s", path.c_str());
        if (done) done(written);
    });
}

FileOperation::Answer FileOperation::parse(const char* text) {
    Answer answer;
    if (!text) return answer;
    json_error_t error;
    if (json_t* root = json_loads(text, 0, &error)) {
        answer.root.reset(root, json_decref);
    } else {
        answer.errorLine = error.line;
        answer.errorText = error.text;
    }
    return answer;
}

void FileOperation::readAhead() {
    auto task = std::make_shared<AnswerAhead>();
    auto reading = task->reading = std::make_shared<AnswerAhead::Reading>(currentSources());
    task->work = std::make_unique<lb::WorkAhead>([reading] {
        reading->answer = std::make_shared<const FileOperation::Answer>(readAndParse(reading->sources));
    });
    ahead() = std::move(task);
}

std::shared_ptr<const FileOperation::Answer> FileOperation::readAnswer() {
    lb::FileUtils& files = lb::FileUtils::shared();
    // A first run has no saved answer; that is not worth a pop-up.
    files.setPopupNotify(false);

    const Sources sources = currentSources();
    std::shared_ptr<const Answer> answer;
    if (std::shared_ptr<AnswerAhead> task = ahead()) {
        // Done here if no worker has begun it; a worker's is waited for (it is short).
        task->work->finish();
        if (task->reading->answer && task->reading->sources.same(sources)) answer = task->reading->answer;
        else ahead().reset();
    }
    if (!answer) answer = std::make_shared<const Answer>(readAndParse(sources));
    if (answer->packaged) lb::log("str %s", answer->text->c_str());
    if (answer->text) lb::log("%s", answer->text->c_str());
    return answer;
}

bool FileOperation::readAheadDone() { return ahead() && ahead()->work->isDone(); }

std::optional<std::string> FileOperation::readFile() { return readAnswer()->text; }
