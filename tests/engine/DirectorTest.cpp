/*
 * Drives the shared Director through scene changes, queued work and notifications, and checks the
 * exact order of what happens. Scenes that append to one global list record their own lifecycle,
 * and the tests compare that list after moving time on with the fixture's frame() or advance().
 * Replacing a scene and queued work are expected to wait for a frame, while end() is checked at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/IntervalActions.h"
#include "engine/Layer.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

// Global because the last entry of a scene, "freed", is written from its destructor, when the
// scene itself can no longer be asked.
std::vector<std::string> gEvents;

class TracedScene : public Scene {
public:
    static TracedScene* create(const std::string& name) {
        auto* s = new TracedScene(name);
        return autoreleased(s, s->init());
    }
    // Runs when the last reference goes, so the place of "freed" in the list shows when the old
    // scene was really let go.
    ~TracedScene() override { gEvents.push_back(name_ + ":freed"); }
    void onEnter() override {
        Scene::onEnter();
        gEvents.push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        gEvents.push_back(name_ + ":shown");
    }
    void onExit() override {
        // Logged before the base call, the mirror of onEnter, so "exit" comes ahead of anything
        // the base class sets off while leaving.
        gEvents.push_back(name_ + ":exit");
        Scene::onExit();
    }

private:
    explicit TracedScene(std::string n) : name_(std::move(n)) {}
    std::string name_;
};

class Listener : public Object {
public:
    static Listener* create() { return autoreleased(new Listener(), true); }
    void heard(Object* o) { got.push_back(o); }
    std::vector<Object*> got;
};

class DirectorTest : public lbtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Cleared after the base set-up, so that whatever was logged up to here, by an earlier
        // test too, stays out of the comparisons.
        gEvents.clear();
    }
};

TEST_F(DirectorTest, ReplacingASceneExitsCleansUpAndFreesTheOldOneAtASafePoint) {
    Director& d = Director::shared();
    d.runWithScene(TracedScene::create("a"));
    frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a:enter", "a:shown"}));
    d.replaceScene(TracedScene::create("b"));
    EXPECT_EQ(gEvents.size(), 2u);  // nothing happens until the frame
    frame();
    // The old scene is gone by the end of the frame that brought the new one in.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a:enter", "a:shown", "a:exit", "b:enter", "b:shown", "a:freed"}));
}

TEST_F(DirectorTest, ATransitionShowsBothScenesThenReleasesTheOldOne) {
    Director& d = Director::shared();
    d.runWithScene(TracedScene::create("a"));
    frame();
    gEvents.clear();
    d.replaceScene(TransitionScene::create(0.5f, TracedScene::create("b")));
    frame();
    // Only b has entered and a has not exited: both scenes are alive during the transition, and
    // touches stay off until it ends.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"b:enter"}));
    EXPECT_FALSE(d.getTouchDispatcher().isDispatchEvents());
    // 0.6 s goes past the 0.5 s transition, so a has exited, b has been told it is shown and a is
    // freed by the time this returns.
    advance(0.6);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"b:enter", "a:exit", "b:shown", "a:freed"}));
    EXPECT_TRUE(d.getTouchDispatcher().isDispatchEvents());
    EXPECT_NE(dynamic_cast<TracedScene*>(d.getRunningScene()), nullptr);
}

TEST_F(DirectorTest, EndExitsTheSceneAndMainThreadWorkRunsInTheNextFrame) {
    Director& d = Director::shared();
    d.runWithScene(TracedScene::create("a"));
    frame();
    int ran = 0;
    d.runOnMainThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    frame();
    EXPECT_EQ(ran, 1);
    d.end();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.getRunningScene(), nullptr);
}

// Work put after a frame waits for a whole frame to be drawn: asked for before the first
// frame, it runs in the second; asked for during a frame, in the
// next one, at its start; a reset drops what has not run.
TEST_F(DirectorTest, WorkAfterTheFrameRunsOnceAFrameHasBeenDrawn) {
    Director& d = Director::shared();
    std::vector<std::string> ran;
    d.runWithScene(TracedScene::create("a"));
    // The count is read when the work runs, not here: "frame 1" means one frame was complete and
    // the second had not been counted yet.
    d.runAfterFrame([&] { ran.push_back("after launch, frame " + std::to_string(d.getFrameCount())); });
    frame();
    EXPECT_TRUE(ran.empty());
    // The outer work runs within the second frame, so what it asks for from there is held back to
    // the third, where the count is 2.
    d.runOnMainThread(
        [&] { d.runAfterFrame([&] { ran.push_back("after frame " + std::to_string(d.getFrameCount())); }); });
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"after launch, frame 1"}));
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"after launch, frame 1", "after frame 2"}));
    // This would run in the second frame from here. The reset falls before its turn, and the two
    // frames after it would show it if it had been kept.
    d.runAfterFrame([&] { ran.push_back("dropped"); });
    frame();
    d.reset();
    frame();
    frame();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(DirectorTest, NotificationsReachLiveObserversOnly) {
    Ref<Listener> a = Listener::create();
    NotificationCenter::shared().addObserver(a.get(), &Listener::heard, "event_come_to_foreground");
    {
        // Held by the pool alone, unlike a, which the Ref keeps alive: the drain destroys b while
        // it is still registered.
        Listener* b = Listener::create();
        NotificationCenter::shared().addObserver(b, &Listener::heard, "event_come_to_foreground");
    }
    AutoreleasePool::shared().drain();  // b is gone without removing itself
    NotificationCenter::shared().postNotification("event_come_to_foreground");
    NotificationCenter::shared().postNotification("other");
    // A single entry shows that the post under the other name did not arrive; it is null because
    // the post named no object.
    EXPECT_EQ(a->got, (std::vector<Object*>{nullptr}));
    NotificationCenter::shared().removeAllObservers(a);
    NotificationCenter::shared().postNotification("event_come_to_foreground");
    EXPECT_EQ(a->got.size(), 1u);
}

TEST_F(DirectorTest, TheSceneChangedHookRunsOnceTheOldSceneIsGone) {
    Director& d = Director::shared();
    // The hook logs into the same list as the scenes, so its place after "freed" can be checked.
    d.setSceneChangedHook([] { gEvents.push_back("hook"); });
    d.runWithScene(TracedScene::create("a"));
    frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a:enter", "a:shown"}));  // nothing replaced yet
    gEvents.clear();
    d.replaceScene(TracedScene::create("b"));
    frame();
    EXPECT_EQ(gEvents.back(), "hook");
    EXPECT_EQ(gEvents[gEvents.size() - 2], "a:freed");
    gEvents.clear();
    d.replaceScene(TransitionScene::create(0.5f, TracedScene::create("c")));
    advance(0.3);
    EXPECT_TRUE(std::find(gEvents.begin(), gEvents.end(), "hook") == gEvents.end());  // mid-way
    advance(0.3);
    // Both advances add up to 0.6 s, past the 0.5 s transition. The hook must be heard once for
    // the whole change, not once on entering the transition and again on leaving it.
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), std::string("hook")), 1);
    EXPECT_EQ(gEvents.back(), "hook");
    // The Director is shared between tests, so a hook left set would go on logging in later ones.
    d.setSceneChangedHook(nullptr);
}

}  // namespace
