#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"
#include "engine/TouchDispatcher.h"

namespace lbtest {

// The temporary folders this test program made, removed with all they hold once its tests have
// run (the writes still on their way done first).
class TempFolders : public ::testing::Environment {
public:
    void add(std::string path) { paths_.push_back(std::move(path)); }
    void TearDown() override {
        lb::FileWriter::flush();
        std::error_code ignored;
        for (const std::string& path : paths_) std::filesystem::remove_all(path, ignored);
        paths_.clear();
    }

private:
    std::vector<std::string> paths_;
};
inline TempFolders* const gTempFolders =
    static_cast<TempFolders*>(::testing::AddGlobalTestEnvironment(new TempFolders()));

// Makes a fresh temporary folder and returns its path (with a trailing '/'). It goes when the
// program's tests are over.
inline std::string makeTempDir(const char* tag = "lbtest") {
    std::string templ = std::string("/tmp/") + tag + "-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    char* dir = mkdtemp(buf.data());
    if (!dir) return std::string("/tmp/");
    gTempFolders->add(dir);
    return std::string(dir) + "/";
}

// A headless engine for one test: a window of the given size in points, a fresh writable
// folder with its own settings file, nothing drawn, a fixed time step.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        lb::Director& d = lb::Director::shared();
        d.reset();
        d.setFrameSize(width_, height_);
        d.setDrawingEnabled(false);
        writable_ = makeTempDir();
        lb::FileUtils::shared().setWritablePath(writable_);
        lb::SettingsStore::shared().setFilePath(writable_ + "settings.txt");
    }
    void TearDown() override {
        // Nothing of this test's is still being written when the next one starts.
        lb::FileWriter::flush();
        lb::Director::shared().reset();
        lb::AutoreleasePool::shared().drain();
    }

    // Runs frames of dt seconds until `seconds` have passed.
    void advance(double seconds, float dt = 1.0f / 60) {
        int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) lb::Director::shared().mainLoop(dt);
    }
    void frame(float dt = 1.0f / 60) { lb::Director::shared().mainLoop(dt); }

    // Touches in window pixels, origin top-left, as a host sends them.
    void touchDown(float x, float y, int id = 0) {
        lb::Director::shared().getTouchDispatcher().touchesBegan({{id, x, y}}, height_);
    }
    void touchMove(float x, float y, int id = 0) {
        lb::Director::shared().getTouchDispatcher().touchesMoved({{id, x, y}}, height_);
    }
    void touchUp(float x, float y, int id = 0) {
        lb::Director::shared().getTouchDispatcher().touchesEnded({{id, x, y}}, height_);
    }
    void tap(float x, float y, int id = 0) {
        touchDown(x, y, id);
        touchUp(x, y, id);
    }

    float width_ = 540, height_ = 960;
    std::string writable_;
};

}  // namespace lbtest
