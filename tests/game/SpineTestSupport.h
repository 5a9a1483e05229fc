#pragma once
// Shared pieces of the start-up and game-manager tests: a temporary writable folder with its
// own settings file, and a log capture.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace spine_test {

// A fresh writable folder (and settings file in it) for the test's lifetime.
class TempWritableFolder {
public:
    TempWritableFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lacebloom-spine-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        lb::FileUtils::shared().setWritablePath(path_);
        lb::SettingsStore::shared().setFilePath(settingsFile());
    }
    ~TempWritableFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string settingsFile() const { return path_ + "/settings.txt"; }

private:
    std::string path_;
};

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture() {
        lb::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { lb::setLogSink(nullptr); }
    const std::vector<std::string>& lines() const { return lines_; }
    size_t countContaining(const std::string& part) const {
        size_t n = 0;
        for (const auto& line : lines_) n += line.find(part) != std::string::npos;
        return n;
    }

private:
    std::vector<std::string> lines_;
};

}  // namespace spine_test
