/*
 * Runs timed actions on a node in a live scene, moves game time by hand and checks the node's
 * state at chosen moments. The fixture puts one scene on the shared director and one node in that
 * scene; its tests hand out actions, let time pass through frame() or advance(), and then read the
 * node's properties or its count of running actions. No test waits on a real clock, so results
 * depend on the step sizes and not on the speed of the machine. The easing curves are also checked
 * on their own, as plain functions without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/EaseActions.h"
#include "engine/Easing.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

class ActionsTest : public lbtest::EngineFixture {
protected:
    // The node is added only once the scene has entered, because actions on a node outside a
    // running scene stand still. The zero-length frame lets the scene enter without using up game
    // time.
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        Director::shared().runWithScene(scene_);
        frame(0);  // scene enters
        node_ = Node::create();
        scene_->addChild(node_);
    }
    Ref<Scene> scene_;
    Ref<Node> node_;
};

struct Sample {
    const char* name;
    // A factory, not an action, so that each case gets a fresh one when its turn comes, after the
    // node has been reset.
    std::function<Action*()> make;
    std::function<float(Node*)> read;
    double at;  // seconds since start
    float expected;
};

// Expected values follow from the reset state: moveBy by -80 over 2 s, read at 0.5 s, is a quarter
// done, so -20; scaleTo 3 from 1 is at 2 halfway; rotateTo 270 from 0 turns the short way and ends
// at -90. FadeOut halfway is 127.5, which the tolerance lets match 127.
TEST_F(ActionsTest, IntervalActionsReachTheirValuesAtSampledTimes) {
    const Sample samples[] = {
        {"moveTo half", [] { return MoveTo::create(1, Point(100, 50)); }, [](Node* n) { return n->getPositionX(); }, 0.5, 50},
        {"moveTo end", [] { return MoveTo::create(1, Point(100, 50)); }, [](Node* n) { return n->getPositionY(); }, 1.0, 50},
        {"moveBy quarter", [] { return MoveBy::create(2, Point(-80, 0)); }, [](Node* n) { return n->getPositionX(); }, 0.5, -20},
        {"scaleTo half", [] { return ScaleTo::create(1, 3); }, [](Node* n) { return n->getScale(); }, 0.5, 2},
        {"scaleTo xy", [] { return ScaleTo::create(1, 2, 0.5f); }, [](Node* n) { return n->getScaleY(); }, 1.0, 0.5f},
        {"rotateBy", [] { return RotateBy::create(1, 90); }, [](Node* n) { return n->getRotation(); }, 0.5, 45},
        {"rotateTo short way", [] { return RotateTo::create(1, 270); }, [](Node* n) { return n->getRotation(); }, 1.0, -90},
        {"fadeOut half", [] { return FadeOut::create(1); }, [](Node* n) { return float(n->getOpacity()); }, 0.5, 127},
        {"fadeTo end", [] { return FadeTo::create(0.4f, 10); }, [](Node* n) { return float(n->getOpacity()); }, 0.5, 10},
        {"delay then move", [] { return Sequence::create({DelayTime::create(1), MoveTo::create(1, Point(10, 0))}); },
         [](Node* n) { return n->getPositionX(); }, 1.5, 5},
        {"sine in-out middle", [] { return Ease::sineInOut(MoveTo::create(1, Point(100, 0))); },
         [](Node* n) { return n->getPositionX(); }, 0.5, 50},
        {"back out overshoots", [] { return Ease::backOut(MoveTo::create(1, Point(100, 0))); },
         [](Node* n) { return n->getPositionX() > 100 ? 1.0f : 0.0f; }, 0.6, 1},
        {"bounce out end", [] { return Ease::bounceOut(MoveTo::create(1, Point(100, 0))); },
         [](Node* n) { return n->getPositionX(); }, 1.0, 100},
        {"elastic out end exact", [] { return Ease::elasticOut(MoveTo::create(1, Point(100, 0)), 0.3f); },
         [](Node* n) { return n->getPositionX(); }, 1.0, 100},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        // Some cases are sampled before their action ends (moveBy has 1.5 s left), and a leftover
        // action would go on changing the node during the next case.
        node_->stopAllActions();
        node_->setPosition(0, 0);
        node_->setScale(1);
        node_->setRotation(0);
        node_->setOpacity(255);
        node_->runAction(s.make());
        advance(s.at, 1.0f / 100);
        EXPECT_NEAR(s.read(node_), s.expected, 1.0f) << s.name;
    }
}

TEST(Easing, CurvesStartAndEndInPlace) {
    using Curve = float (*)(float);
    const std::pair<const char*, Curve> curves[] = {
        {"sineInOut", easing::sineInOut}, {"backIn", easing::backIn},     {"backOut", easing::backOut},
        {"backInOut", easing::backInOut}, {"bounceOut", easing::bounceOut}, {"bounceInOut", easing::bounceInOut},
    };
    for (auto& c : curves) {
        // An eased action can only begin where the node stands and end exactly on its target if
        // its curve maps 0 to 0 and 1 to 1.
        EXPECT_NEAR(c.second(0), 0, 1e-5) << c.first;
        EXPECT_NEAR(c.second(1), 1, 1e-5) << c.first;
    }
    // (1 - cos(pi / 4)) / 2 = (1 - 0.7071) / 2 = 0.1464.
    EXPECT_NEAR(easing::sineInOut(0.25f), 0.1464f, 1e-3);
    EXPECT_LT(easing::backIn(0.3f), 0);          // pulls back first
    EXPECT_GT(easing::elasticOut(0.2f, 0.3f), 1);  // overshoots
    // The first bounce is the parabola 7.5625 * t * t, and 2.75 squared is 7.5625, so at 1 / 2.75
    // the curve touches 1 for the first time.
    EXPECT_NEAR(easing::bounceOut(1 / 2.75f), 1.0f, 1e-4);
}

TEST_F(ActionsTest, ActionEndsOnTheFrameThatReachesItsDurationWithItsEndValue) {
    node_->runAction(MoveTo::create(0.5f, Point(30, 0)));
    // 29 frames of 1/60 s leave the move one frame short of its 0.5 s; the 30th must both set the
    // end value and remove the action.
    advance(29.0 / 60);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    EXPECT_LT(node_->getPositionX(), 30);
    frame();
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 30);
}

TEST_F(ActionsTest, FiniteActionsLeaveOutTheEndlessOnes) {
    node_->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    node_->runAction(Sequence::create({MoveTo::create(0.5f, Point(30, 0)), FadeTo::create(0.5f, 0)}));
    EXPECT_EQ(node_->numberOfRunningActions(), 2u);
    EXPECT_EQ(node_->numberOfFiniteActions(), 1u);
    // The sequence lasts 0.5 + 0.5 = 1 s, so by 1.1 s it has gone and only the endless rotation is
    // left, which the finite count ignores.
    advance(1.1);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    EXPECT_EQ(node_->numberOfFiniteActions(), 0u);
}

TEST_F(ActionsTest, RepeatedSequenceKeepsAnExactPeriodOverThousandsOfCycles) {
    int calls = 0;
    std::vector<double> callTimes;
    node_->runAction(RepeatForever::create(Sequence::create({
        MoveTo::create(0.5f, Point(10, 0)),
        MoveTo::create(0.5f, Point(0, 0)),
        CallFunc::create([&] {
            ++calls;
            callTimes.push_back(Director::shared().getTotalTime());
        }),
    })));
    // An awkward step that never divides the period.
    const float dt = 0.0137f;
    const double total = 3000.0;
    // 3000 / 0.0137 gives 218978 whole frames, which play about 2999.9986 s, so 2999 calls are
    // expected. If each cycle dropped the time by which it overran its end, the count would fall
    // far behind.
    int frames = static_cast<int>(total / dt);
    for (int i = 0; i < frames; ++i) frame(dt);
    // One call per full second of game time: no drift after 3000 cycles.
    double played = frames * static_cast<double>(dt);
    // The small addition keeps rounding from pushing a time that is really a whole second down to
    // the one before.
    EXPECT_EQ(calls, static_cast<int>(std::floor(played + 1e-6)));
    ASSERT_GE(callTimes.size(), 2000u);
    // Each call lands in the frame that crosses its whole second.
    EXPECT_NEAR(callTimes[1999], 2000.0, dt + 1e-3);
}

TEST_F(ActionsTest, SequenceHandsLeftOverTimeToTheNextStep) {
    node_->runAction(Sequence::create({MoveTo::create(0.25f, Point(10, 0)), MoveBy::create(1, Point(0, 100))}));
    // The move uses 0.25 s of this single frame and passes on the other 0.25 s, a quarter of the
    // second step: 100 * 0.25 = 25.
    frame(0.5f);  // 0.25 s into the second step
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
    EXPECT_NEAR(node_->getPositionY(), 25, 1e-3);
}

TEST_F(ActionsTest, ReverseMoveReturnsToStartAndBlinkRestoresVisibility) {
    auto* move = MoveBy::create(0.5f, Point(20, 10));
    node_->runAction(Sequence::create({move, move->reverse()}));
    advance(1.0);
    EXPECT_NEAR(node_->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node_->getPositionY(), 0, 1e-3);

    node_->setVisible(true);
    // Five blinks in one second take 0.2 s each, so 0.05 s falls within the first one, while the
    // node is hidden. The next advance runs past the end, where the node must be left visible.
    node_->runAction(Blink::create(1, 5));
    advance(0.05, 0.01f);
    EXPECT_FALSE(node_->isVisible());
    advance(1.0, 0.01f);
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionsTest, CallbacksRunWithTheNodeAndKeepTheirTargetAlive) {
    Node* seen = nullptr;
    WeakRef<Node> weak;
    {
        Node* holder = Node::create();  // only the action keeps it
        weak = holder;
        // The callback receives the node that runs the sequence, not holder; holder is only kept
        // alive by the action. Both instant steps run once the 0.1 s delay is over.
        node_->runAction(Sequence::create({DelayTime::create(0.1f),
                                           CallFuncN::create([&](Node* n) { seen = n; }, holder),
                                           Hide::create()}));
    }
    frame(0);
    EXPECT_TRUE(weak);  // the pool drained, the action still holds it
    advance(0.2);
    EXPECT_EQ(seen, node_.get());
    EXPECT_FALSE(node_->isVisible());
    frame();
    EXPECT_FALSE(weak);  // gone with the finished action
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsOffStageAndStopWithCleanup) {
    // The Ref keeps the node alive after it leaves the scene, so that its action count can still
    // be read at the end.
    Ref<Node> loose = Node::create();
    loose->runAction(MoveTo::create(1, Point(10, 10)));
    advance(0.5);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);  // not in a running scene yet
    scene_->addChild(loose);
    advance(1.0);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10);

    loose->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    loose->removeFromParentAndCleanup(true);
    EXPECT_EQ(loose->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, PausedDirectorStopsActionsAndTimers) {
    node_->runAction(MoveTo::create(1, Point(100, 0)));
    int ticks = 0;
    // An interval of 0 asks for a tick in every frame, so even one frame getting through during
    // the pause would show in the count.
    Director::shared().getScheduler().schedule(node_, "tick", [&](float) { ++ticks; }, 0);
    advance(0.5);
    float x = node_->getPositionX();
    int t = ticks;
    Director::shared().pause();
    advance(0.5);
    EXPECT_FLOAT_EQ(node_->getPositionX(), x);
    EXPECT_EQ(ticks, t);
    Director::shared().resume();
    // 0.5 s before the pause and 0.6 s after it add up to 1.1 s, enough to finish the 1 s move
    // without the paused time.
    advance(0.6);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
}

}  // namespace
