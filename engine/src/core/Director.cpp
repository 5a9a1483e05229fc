/*
 * Drives the program frame by frame and carries out scene changes. next_ holds the scene asked for
 * and running_ the one entered and drawn; runWithScene and replaceScene only fill next_, and
 * mainLoop makes the change through setNextScene, before the scheduler and again before drawing.
 * Other threads hand in work through runOnMainThread, whose queue has a lock; the frame and scene
 * state has none and belongs to the main thread.
 */
#include "engine/Director.h"

#include "engine/FrameTimers.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/SettingsStore.h"
#include "engine/TransitionScene.h"
#include "memory/Allocation.h"
#include "work/LargeFrees.h"

namespace lb {
namespace {
// Action manager steps before node timers, so a timer sees this frame's positions.
constexpr int kActionManagerPriority = -1000;
}  // namespace

Director& Director::shared() {
    static Director* director = new Director();  // lives for the process
    return *director;
}

Director::Director() {
    actionManager_ = ActionManager::create();
    ActionManager* am = actionManager_;
    scheduler_.scheduleUpdate(am, kActionManagerPriority, [am](float dt) { am->update(dt); });
    // Touches go to what the running scene draws at their point.
    touchDispatcher_.setSceneRoot([this]() -> Node* { return running_.get(); });
}

void Director::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    hasView_ = true;
}

void Director::setContentScaleFactor(float factor) {
    if (factor > 0) contentScale_ = factor;
}

void Director::setDefaultValues() {
    displayStats_ = false;
    depthTest_ = false;
    clearColor_ = Color4B(0, 0, 0, 255);
}

// A scene that is only waiting does not count as running: of two calls before the first frame, the
// second scene wins.
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    ended_ = false;
    next_ = scene;
    // The first frame draws this scene as it stands: its pictures can be got ready for that
    // from here on, while the launch goes on.
    if (drawingEnabled_ && renderer_) {
        FrameTimers::Scope timer("look ahead");
        renderer_->beginLookAhead();
        scene->visit(*renderer_, AffineTransform::identity(), 255);
        renderer_->endLookAhead();
    }
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    next_ = scene;
}

// Going from A to B through a transition T takes two calls. The first enters T and leaves A
// without onExit or cleanup; the second finds that B is T's incoming scene, so it only exits and
// cleans up T, without entering B a second time.
void Director::setNextScene() {
    // next_ is emptied before any scene code runs, so a scene asked for in onEnter or onExit stays
    // there for the next change. `old` keeps the outgoing scene alive through its exit.
    Ref<Scene> next = next_;
    next_.reset();
    Ref<Scene> old = running_;
    auto* runningTransition = dynamic_cast<TransitionScene*>(old.get());
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;

    if (runningTransition && runningTransition->getInScene() == next.get()) {
        // A transition hands over: the new scene is already entered.
        running_ = next;
        runningTransition->onExit();
        runningTransition->cleanup();
        sceneChangePending_ = true;
        return;
    }
    if (old && !nextIsTransition) {
        old->onExit();
        old->cleanup();
    }
    running_ = next;
    if (running_) {
        running_->onEnter();
        if (!nextIsTransition) running_->onEnterTransitionDidFinish();
    }
    // Not set for the first scene or on entering a transition, so going from A to B through a
    // transition calls the hook once, after the handover.
    if (old && !nextIsTransition) sceneChangePending_ = true;
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::end() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    // Comes after onExit, so a scene asked for there is dropped too.
    next_.reset();
    ended_ = true;
}

void Director::mainLoop(float dt) {
    {
        FrameTimers::Scope timer("finished work");
        drainMainThreadQueue();
    }
    if (!nextFrame_.empty()) {
        FrameTimers::Scope timer("work put after a frame");
        std::vector<std::function<void()>> tasks;
        tasks.swap(nextFrame_);
        for (auto& t : tasks) t();
    }
    if (next_) {
        FrameTimers::Scope timer("scene change");
        setNextScene();
    }
    // Pausing stops timers, actions and totalTime_; queued tasks, scene changes and drawing go on.
    if (!paused_) {
        FrameTimers::Scope timer("scheduler");
        scheduler_.update(dt);
        totalTime_ += dt;
    }
    // A scene change asked for during this frame's updates happens before it is drawn.
    if (next_) {
        FrameTimers::Scope timer("scene change");
        setNextScene();
    }
    if (drawingEnabled_ && renderer_) {
        FrameTimers::Scope timer("draw");
        renderer_->beginFrame(clearColor_);
        if (running_) running_->visit(*renderer_, AffineTransform::identity(), 255);
        renderer_->endFrame();
        if (afterDraw_) afterDraw_();
    }
    ++frames_;
    // Tasks asked for before or during this frame run in the next one.
    for (auto& t : afterFrame_) nextFrame_.push_back(std::move(t));
    afterFrame_.clear();
    {
        FrameTimers::Scope timer("autorelease drain");
        AutoreleasePool::shared().drain();
    }
    // Runs after the drain, so what the old scene left in the pool is let go before the hook and
    // before freed memory is given back.
    if (sceneChangePending_) {
        FrameTimers::Scope timer("scene changed hook");
        sceneChangePending_ = false;
        if (sceneChanged_) sceneChanged_();
        detail::returnFreedMemory();
    }
    detail::handOverLargeFrees();
    FrameTimers::Scope timer("settings flush");
    SettingsStore::shared().flushIfDirty();
}

// The task must hold a function, as it is called without a check.
void Director::runOnMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(task));
}

// Takes no lock, so it is for the main thread only. A task put here during frame 10 runs near the
// start of frame 11, and one that it puts in turn runs in frame 12.
void Director::runAfterFrame(std::function<void()> task) {
    if (task) afterFrame_.push_back(std::move(task));
}

void Director::drainMainThreadQueue() {
    // The tasks are moved out under the lock and run without it, so a task may call
    // runOnMainThread without a deadlock; what it adds waits for the next drain.
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        tasks.swap(queue_);
    }
    for (auto& t : tasks) t();
}

void Director::reset() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    next_.reset();
    // Work from other threads is still run, after the scenes are gone, while the tasks put after a
    // frame are dropped unrun.
    drainMainThreadQueue();
    afterFrame_.clear();
    nextFrame_.clear();
    actionManager_->removeAllActions();
    scheduler_.unscheduleAll();
    // unscheduleAll also took away the action manager's own update; without this no action would
    // step after a reset.
    ActionManager* am = actionManager_;
    scheduler_.scheduleUpdate(am, kActionManagerPriority, [am](float dt) { am->update(dt); });
    touchDispatcher_.removeAllDelegates();
    touchDispatcher_.forgetActiveTouches();
    touchDispatcher_.setDispatchEvents(true);
    keypadDispatcher_.removeAllDelegates();
    keypadDispatcher_.setDispatchEvents(true);
    paused_ = false;
    ended_ = false;
    sceneChangePending_ = false;
    totalTime_ = 0;
    frames_ = 0;
    AutoreleasePool::shared().drain();
}

}  // namespace lb
