#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/Geometry.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"

namespace lb {

class Renderer;

// Runs the game one frame at a time: scene changes at a safe point, timers and actions, drawing,
// and the autorelease pool. The host calls mainLoop(dt) once per display refresh.
class Director {
public:
    static Director& shared();

    // --- view ---
    // True once the host's drawing surface has been given a size.
    bool hasView() const { return hasView_; }
    // Size of the host's drawing surface in pixels; the window size in points is the same.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    Size getWinSize() const { return frameSize_; }
    // Texture pixels per point (a texture of P pixels is P / factor points).
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return contentScale_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }
    // Puts the drawing state back to its defaults (after the rendering context was re-created).
    void setDefaultValues();

    // --- scenes ---
    void runWithScene(Scene* scene);
    // The old scene leaves at the start of the next frame (or when a transition ends).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Ends the running scene and stops the game; the host quits when it sees isEnded().
    void end();
    bool isEnded() const { return ended_; }

    // --- frame ---
    // One frame: pending scene change, timers and actions (unless paused), drawing, then the
    // autorelease pool is drained.
    void mainLoop(float dt);
    // Seconds of game time since start-up (sum of the frames' dt).
    double getTotalTime() const { return totalTime_; }
    unsigned long getFrameCount() const { return frames_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Drawing off: frames only update (tests, benchmarks).
    void setDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
    bool isDrawingEnabled() const { return drawingEnabled_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }
    KeypadDispatcher& getKeypadDispatcher() { return keypadDispatcher_; }

    // Queues work for the main thread; safe from any thread. Runs at the start of the next frame.
    void runOnMainThread(std::function<void()> task);
    // Runs the queued main-thread work now (mainLoop does this).
    void drainMainThreadQueue();
    // Main thread only. Runs `task` at the start of the frame after the one under way: asked
    // for during a frame, in the next one; during the launch, in the second frame, once the
    // first has been shown. What a frame does not show can be built here without delaying it.
    void runAfterFrame(std::function<void()> task);

    // Called after every drawn frame (screenshots hook in here).
    void setAfterDrawHook(std::function<void()> hook) { afterDraw_ = std::move(hook); }
    // Called at the end of the frame in which a scene change was completed, once the old scene
    // has been released (the game drops the pictures nobody uses any more here).
    void setSceneChangedHook(std::function<void()> hook) { sceneChanged_ = std::move(hook); }

    // Throws away every scene, timer, action and delegate and starts afresh (tests).
    void reset();

private:
    Director();
    void setNextScene();

    bool hasView_ = false;
    Size frameSize_;
    float contentScale_ = 1;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool depthTest_ = false;
    bool paused_ = false;
    bool ended_ = false;
    bool drawingEnabled_ = true;
    Color4B clearColor_{0, 0, 0, 255};
    double totalTime_ = 0;
    unsigned long frames_ = 0;

    Ref<Scene> running_;
    Ref<Scene> next_;
    Renderer* renderer_ = nullptr;
    Scheduler scheduler_;
    Ref<ActionManager> actionManager_;
    TouchDispatcher touchDispatcher_;
    KeypadDispatcher keypadDispatcher_;
    std::function<void()> afterDraw_;
    std::function<void()> sceneChanged_;
    bool sceneChangePending_ = false;

    std::mutex queueMutex_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::function<void()>> afterFrame_;  // waiting for a frame to end
    std::vector<std::function<void()>> nextFrame_;   // run when the next frame starts
};

}  // namespace lb
