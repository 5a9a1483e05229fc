#include "FileOperation.h"

#include <cstdint>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {
constexpr const char* kCacheFileName = "ads.data";
constexpr const char* kDefaultAnswer = "SampleJson.txt";
}  // namespace

const size_t FileOperation::kMaxAnswerBytes;

std::string FileOperation::cachePath() {
    return lb::FileUtils::shared().getWritablePath() + kCacheFileName;
}

void FileOperation::saveToFile(const std::string& text, lb::FileWriter::Done done) {
    const std::string path = cachePath();
    lb::FileWriter::write(path, text, [path, done = std::move(done)](bool written) {
        if (!written) lb::log("can not create file %s", path.c_str());
        if (done) done(written);
    });
}

std::optional<std::string> FileOperation::readFile() {
    lb::FileUtils& files = lb::FileUtils::shared();
    // A first run has no saved answer; that is not worth a pop-up.
    files.setPopupNotify(false);

    std::optional<std::string> result;
    std::vector<uint8_t> data;
    // A saved copy longer than any answer the client accepts is not one it wrote: it is skipped
    // like an unreadable one rather than read and parsed at every start.
    if (files.getFileData(cachePath(), data, kMaxAnswerBytes)) {
        result.emplace(data.begin(), data.end());
    } else if (files.getFileData(kDefaultAnswer, data)) {
        result.emplace(data.begin(), data.end());
        lb::log("str %s", result->c_str());
    }
    if (result) lb::log("%s", result->c_str());
    return result;
}
