/*
 * Drives the engine through the functions its host calls: rendering a frame, touches, keys, pause,
 * resume and quit. The effects are read back from the shared Director and its dispatchers or, for
 * pause and quit, from files on disk. The fixture resets the Director on both sides of a test,
 * turns drawing off and sets the frame size that the touch coordinates depend on. The frame step
 * comes from the LACEBLOOM_FIXED_DT environment variable, which is process-wide and so is removed
 * again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/HostEntry.h"
#include "engine/KeypadDispatcher.h"
#include "engine/SettingsStore.h"
#include "engine/TouchDispatcher.h"
#include "support/EngineFixture.h"

namespace {

class HostEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        lb::Director::shared().reset();
        lb::Director::shared().setDrawingEnabled(false);
        // The height matters: the expected touch positions below are worked out from 960.
        lb::Director::shared().setFrameSize(540, 960);
    }
    void TearDown() override {
        unsetenv("LACEBLOOM_FIXED_DT");
        lb::Director::shared().reset();
    }
};

TEST_F(HostEntryTest, FixedStepComesFromTheEnvironment) {
    // A step counts when the whole text is a finite number above zero. Trailing letters, as in
    // "0.1s", spoil it, and 0 stands for no fixed step.
    const struct {
        const char* value;
        double step;
    } cases[] = {{"0.25", 0.25}, {"0.016666667", 0.016666667}, {"abc", 0}, {"-1", 0},
                 {"0", 0},       {"", 0},                      {"0.1s", 0}, {"inf", 0}};
    for (const auto& c : cases) {
        // The last argument makes setenv replace the value left by the previous case.
        setenv("LACEBLOOM_FIXED_DT", c.value, 1);
        EXPECT_DOUBLE_EQ(c.step, lb::entry::fixedFrameStep()) << c.value;
    }
    unsetenv("LACEBLOOM_FIXED_DT");
    EXPECT_EQ(0, lb::entry::fixedFrameStep());
}

TEST_F(HostEntryTest, EachRenderAdvancesTheClockByTheFixedStep) {
    setenv("LACEBLOOM_FIXED_DT", "0.25", 1);
    const double start = lb::Director::shared().getTotalTime();
    const unsigned long frames = lb::Director::shared().getFrameCount();
    for (int i = 0; i < 4; ++i) lb::entry::render();
    // 0.25 has an exact binary form, so four steps add up to 1.0 without rounding.
    EXPECT_DOUBLE_EQ(start + 1.0, lb::Director::shared().getTotalTime());
    EXPECT_EQ(frames + 4, lb::Director::shared().getFrameCount());
}

struct RecordingTouches : lb::StandardTouchDelegate {
    std::vector<std::pair<char, lb::Point>> seen;
    void note(char phase, const std::vector<lb::Touch*>& touches) {
        // The location is read during the call and stored by value, so nothing here depends on the
        // touch object afterwards.
        for (lb::Touch* t : touches) seen.push_back({phase, t->getLocation()});
    }
    void touchesBegan(const std::vector<lb::Touch*>& t) override { note('b', t); }
    void touchesMoved(const std::vector<lb::Touch*>& t) override { note('m', t); }
    void touchesEnded(const std::vector<lb::Touch*>& t) override { note('e', t); }
};

TEST_F(HostEntryTest, TouchesArriveInPointsWithYUp) {
    RecordingTouches delegate;
    lb::Director::shared().getTouchDispatcher().addStandardDelegate(&delegate, 0);
    lb::entry::touchesBegin(1, 100, 60);
    lb::entry::touchesMove({{1, 110, 70}});
    lb::entry::touchesEnd(1, 120, 80);
    // Removed before the ASSERT, which would leave the test early and leave the dispatcher with a
    // pointer to a dead local.
    lb::Director::shared().getTouchDispatcher().removeDelegate(&delegate);
    ASSERT_EQ(3u, delegate.seen.size());
    EXPECT_EQ('b', delegate.seen[0].first);
    EXPECT_FLOAT_EQ(100, delegate.seen[0].second.x);
    // The host counts y down from the top, the engine up from the bottom: 960 - 60 = 900, then 890
    // and 880 for the next two events. x is unchanged.
    EXPECT_FLOAT_EQ(900, delegate.seen[0].second.y);
    EXPECT_EQ('m', delegate.seen[1].first);
    EXPECT_FLOAT_EQ(890, delegate.seen[1].second.y);
    EXPECT_EQ('e', delegate.seen[2].first);
    EXPECT_FLOAT_EQ(880, delegate.seen[2].second.y);
}

struct RecordingKeys : lb::KeypadDelegate {
    int back = 0, menu = 0;
    void keyBackClicked() override { ++back; }
    void keyMenuClicked() override { ++menu; }
};

TEST_F(HostEntryTest, BackAndMenuKeysReachTheKeypad) {
    RecordingKeys keys;
    lb::Director::shared().getKeypadDispatcher().addDelegate(&keys);
    EXPECT_TRUE(lb::entry::keyDown(4));
    EXPECT_TRUE(lb::entry::keyDown(82));
    EXPECT_FALSE(lb::entry::keyDown(24));  // volume up: not ours
    lb::Director::shared().getKeypadDispatcher().removeDelegate(&keys);
    // Exact counts show that a key press reaches one callback once, and that code 24 reached
    // neither.
    EXPECT_EQ(1, keys.back);
    EXPECT_EQ(1, keys.menu);
}

// A slow disk: each write takes a while to begin.
void slowWrite(const std::string&, lb::WriteStage stage) {
    // The delay makes it likely that writes are still waiting when pause or quit is called, so a
    // return that came too early would show up as missing files.
    if (stage == lb::WriteStage::Begin) std::this_thread::sleep_for(std::chrono::milliseconds(40));
}

// The host's pause (the activity in the background, the tab hidden) and quit come back only
// once everything the game wrote is on the disk: what was handed to the writer, and what was
// set since the last frame.
TEST_F(HostEntryTest, PauseAndQuitReturnWithEveryWriteOnTheDisk) {
    const struct {
        const char* name;
        void (*call)();
    } cases[] = {{"pause", &lb::entry::pause}, {"quit", &lb::entry::quit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = lbtest::makeTempDir();
        lb::FileUtils::shared().setWritablePath(dir);
        lb::SettingsStore& settings = lb::SettingsStore::shared();
        settings.setFilePath(dir + "settings.txt");
        // Installed before the first write is handed over, since the writer may begin it at once.
        lb::FileUtils::setWriteObserver(slowWrite);
        lb::FileWriter::write(dir + "icon.png", std::string("picture"));
        settings.setStringForKey("VelkoPrivacyPolicy", "true");
        settings.save();
        // Set after save(), so it reaches the disk only if the call under test saves the settings
        // itself.
        settings.setStringForKey("GameSessionCount", "1");  // not saved yet
        c.call();
        lb::FileUtils::setWriteObserver(nullptr);
        EXPECT_EQ(lb::FileWriter::pendingCount(), 0u);
        std::ifstream icon(dir + "icon.png");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(icon), {}), "picture");
        std::ifstream file(dir + "settings.txt");
        const std::string text(std::istreambuf_iterator<char>(file), {});
        // A setting is stored as key, tab, value and newline. Searching with the newline keeps a
        // longer value, such as 10 for 1, from matching.
        EXPECT_NE(text.find("VelkoPrivacyPolicy\ttrue\n"), std::string::npos) << text;
        EXPECT_NE(text.find("GameSessionCount\t1\n"), std::string::npos) << text;
        // Lets the engine run again before the next case.
        lb::entry::resume();
    }
}

}  // namespace
