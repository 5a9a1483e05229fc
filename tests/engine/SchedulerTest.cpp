/*
 * Checks when and in what order timers fire, first on a bare Scheduler stepped by hand, then
 * through a Node whose timers depend on being in the running scene. The bare tests count or list
 * calls in local variables, while the node test reads the log Ticker fills as the fixture moves
 * time on. The expected results follow from the step lengths, so changing a step means working
 * them out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

class Ticker : public Node {
public:
    static Ticker* create() {
        auto* t = new Ticker();
        return autoreleased(t, t->init());
    }
    void tick(float) { log.push_back("tick@" + std::to_string(lb::Director::shared().getFrameCount())); }
    void once(float) { log.push_back("once"); }
    std::vector<std::string> log;
};

class SchedulerTest : public lbtest::EngineFixture {};

TEST_F(SchedulerTest, TimersFireInIntervalsOnceAndInOrderOfPriority) {
    Scheduler s;
    Ref<Object> a = Node::create(), b = Node::create();
    std::vector<std::string> calls;
    s.scheduleUpdate(b, 5, [&](float) { calls.push_back("b-update"); });
    s.scheduleUpdate(a, -5, [&](float) { calls.push_back("a-update"); });
    s.schedule(a, "every", [&](float) { calls.push_back("every"); }, 0.25f);
    s.scheduleOnce(b, "once", [&](float) { calls.push_back("once"); }, 0.3f);
    for (int i = 0; i < 6; ++i) s.update(0.1f);
    // The lower priority number goes first although b was registered first, and timers follow the
    // updates of the same step. The 0.25 timer fires at 0.3 and again at 0.5, not 0.6, because the
    // 0.05 overshoot counts towards its next interval.
    const std::vector<std::string> expected = {
        "a-update", "b-update",                     // 0.1
        "a-update", "b-update",                     // 0.2
        "a-update", "b-update", "every", "once",    // 0.3
        "a-update", "b-update",                     // 0.4
        "a-update", "b-update", "every",            // 0.5
        "a-update", "b-update",                     // 0.6
    };
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(s.isScheduled(b, "once"));
    EXPECT_TRUE(s.isScheduled(a, "every"));
}

TEST_F(SchedulerTest, PausedTargetsWaitAndRemovalDuringAFrameIsSafe) {
    Scheduler s;
    Ref<Object> a = Node::create();
    int n = 0;
    // Interval 0 fires on each update, so without the removal the two updates after the resume
    // would leave n at 2.
    s.schedule(a, "k", [&](float) {
        ++n;
        s.unscheduleAllForTarget(a);  // removes itself while the scheduler walks
    }, 0);
    s.pauseTarget(a);
    s.update(0.1f);
    EXPECT_EQ(n, 0);
    s.resumeTarget(a);
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(n, 1);
}

TEST_F(SchedulerTest, NodeTimersRunOnlyWhileTheNodeIsInTheRunningScene) {
    Ref<Scene> scene = Scene::create();
    Director::shared().runWithScene(scene);
    frame(0);
    Ref<Ticker> t = Ticker::create();
    t->scheduleOnce(&Ticker::once, 0.5f);
    advance(1.0);
    EXPECT_TRUE(t->log.empty());
    scene->addChild(t);
    advance(0.5);
    ASSERT_EQ(t->log.size(), 1u);
    EXPECT_EQ(t->log[0], "once");
    t->schedule(&Ticker::tick, 0.1f);
    // 0.35 seconds hold three intervals of 0.1, which with the earlier "once" entry make four.
    advance(0.35);
    EXPECT_EQ(t->log.size(), 4u);
    t->unschedule(&Ticker::tick);
    advance(0.5);
    EXPECT_EQ(t->log.size(), 4u);
}

}  // namespace
