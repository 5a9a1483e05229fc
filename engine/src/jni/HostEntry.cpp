/*
 * The entry points through which a host drives the engine: paths, frames, pause and resume,
 * touches and keys. render measures the time since the last frame and passes it to the Director's
 * main loop, while input goes straight to the Director's dispatchers. pause and quit both write
 * out unsaved state, and resume drops the frame clock that render keeps.
 */
#include "engine/HostEntry.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace lb::entry {

namespace {

using Clock = std::chrono::steady_clock;
// Empty before the first frame and after resume; render then has no earlier moment to measure
// from.
std::optional<Clock::time_point> gLastFrame;
int gDaysLater = 0;

float frameHeight() { return Director::shared().getFrameSize().height; }

}  // namespace

void setPaths(const std::string& resourceRoot, const std::string& writableDir) {
    if (!resourceRoot.empty()) FileUtils::shared().setResourceRoot(resourceRoot);
    if (!writableDir.empty()) FileUtils::shared().setWritablePath(writableDir);
}

void setDaysLater(int days) { gDaysLater = days > 0 ? days : 0; }

int daysLater() { return gDaysLater; }

// Gives the step in seconds from the environment, or 0 when there is none to use. "0.05" gives
// 0.05, while "0.05s", "-1" and "inf" give 0, because the whole text must be a finite number above
// zero.
double fixedFrameStep() {
    const char* text = std::getenv("LACEBLOOM_FIXED_DT");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const double step = std::strtod(text, &end);
    if (*end != '\0' || !std::isfinite(step) || step <= 0) return 0;
    return step;
}

void render() {
    Director& director = Director::shared();
    if (director.isEnded()) return;
    double dt;
    const double fixed = fixedFrameStep();
    const Clock::time_point now = Clock::now();
    if (fixed > 0) {
        dt = fixed;
    } else if (gLastFrame) {
        dt = std::chrono::duration<double>(now - *gLastFrame).count();
    } else {
        // With no earlier frame to measure from, the nominal interval stands in.
        dt = director.getAnimationInterval();
    }
    // Kept up to date under a fixed step too, so that a return to measured time starts from the
    // latest frame.
    gLastFrame = now;
    director.mainLoop(static_cast<float>(dt));
}

namespace {

// Every change the game made lands on the disk: a process in the background may be ended
// without another word.
void saveEverything() {
    SettingsStore::shared().flushIfDirty();
    FileWriter::flush();
    flushLog();
}

}  // namespace

void pause() {
    // The application goes first, so that changes it makes while entering the background are saved
    // as well.
    if (Application* app = Application::shared()) app->applicationDidEnterBackground();
    saveEverything();
}

void quit() { saveEverything(); }

void resume() {
    // The time spent in the background is not game time.
    gLastFrame.reset();
    if (Application* app = Application::shared()) app->applicationWillEnterForeground();
}

void touchesBegin(int id, float x, float y) {
    Director::shared().getTouchDispatcher().touchesBegan({{id, x, y}}, frameHeight());
}

void touchesMove(const std::vector<TouchInput>& touches) {
    Director::shared().getTouchDispatcher().touchesMoved(touches, frameHeight());
}

void touchesEnd(int id, float x, float y) {
    Director::shared().getTouchDispatcher().touchesEnded({{id, x, y}}, frameHeight());
}

void touchesCancel(const std::vector<TouchInput>& touches) {
    Director::shared().getTouchDispatcher().touchesCancelled(touches, frameHeight());
}

bool keyDown(int keyCode) { return Director::shared().getKeypadDispatcher().dispatchKey(keyCode); }

}  // namespace lb::entry
