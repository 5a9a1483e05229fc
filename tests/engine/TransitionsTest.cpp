/*
 * Runs scene transitions step by step and checks the hand-over from the old scene to the new one,
 * the effect values at chosen moments and, for the fade, the drawn pixels. A transition is itself
 * the running scene until its duration has passed, then the new scene takes its place. Most tests
 * need only the engine's clock; the drawing test uses a display fixture to read pixels back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Transitions.h"
#include "support/DisplayFixture.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

Scene* colouredScene(const Color4B& colour) {
    Scene* s = Scene::create();
    s->addChild(LayerColor::create(colour));
    return s;
}

class TransitionsTest : public lbtest::EngineFixture {};

using MakeTransition = std::function<TransitionScene*(float, Scene*)>;

class TransitionHandOver : public TransitionsTest, public ::testing::WithParamInterface<MakeTransition> {};

TEST_P(TransitionHandOver, NewSceneRunsAfterTheDurationAndTheOldOneIsFreed) {
    Director& d = Director::shared();
    Scene* oldScene = Scene::create();
    d.runWithScene(oldScene);
    frame();
    // Weak references let the test see whether a scene was freed without keeping it alive itself.
    WeakRef<Scene> weakOld(oldScene);

    Scene* newScene = Scene::create();
    WeakRef<Scene> weakNew(newScene);
    TransitionScene* transition = GetParam()(0.5f, newScene);
    ASSERT_NE(transition, nullptr);
    WeakRef<TransitionScene> weakTransition(transition);
    d.replaceScene(transition);

    advance(0.25, 0.05f);
    EXPECT_EQ(d.getRunningScene(), transition);
    EXPECT_TRUE(newScene->isRunning());
    // Touches are switched off while the transition runs and must be on again after it.
    EXPECT_FALSE(d.getTouchDispatcher().isDispatchEvents());

    // 0.25 + 0.35 = 0.6 seconds, past the 0.5 second duration.
    advance(0.35, 0.05f);
    EXPECT_EQ(d.getRunningScene(), weakNew.get());
    EXPECT_TRUE(d.getTouchDispatcher().isDispatchEvents());
    // The old scene and the transition are expected to be gone only after one more frame.
    frame();
    EXPECT_EQ(weakOld.get(), nullptr);
    EXPECT_EQ(weakTransition.get(), nullptr);
    ASSERT_NE(weakNew.get(), nullptr);
    // A transition that scales the new scene must leave it at its normal size.
    EXPECT_EQ(weakNew->getScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionHandOver,
    ::testing::Values(
        MakeTransition([](float s, Scene* in) -> TransitionScene* {
            return TransitionFade::create(s, in, Color3B(255, 255, 255));
        }),
        MakeTransition([](float s, Scene* in) -> TransitionScene* { return TransitionZoomFlipAngular::create(s, in); })));

TEST_F(TransitionsTest, FadeCoversFullyAtHalfTimeAndShowsTheNewSceneAfter) {
    Director& d = Director::shared();
    d.runWithScene(Scene::create());
    frame();
    TransitionFade* fade = TransitionFade::create(1, Scene::create(), Color3B(255, 255, 255));
    d.replaceScene(fade);
    struct Step {
        float untilSeconds;
        int cover;
        bool newScene;
    };
    // The cover rises to 255 over the first half second and falls again over the second: at 0.25
    // it is 255 / 2, about 128. The scenes swap at 0.5, behind the full cover.
    const Step steps[] = {{0.25f, 128, false}, {0.5f, 255, true}, {0.75f, 128, true}};
    float at = 0;
    for (const Step& s : steps) {
        // Times in the table are absolute, so only the difference is advanced, 0.25 each time.
        advance(s.untilSeconds - at, 0.05f);
        at = s.untilSeconds;
        EXPECT_NEAR(fade->coverOpacity(), s.cover, 1) << at;
        EXPECT_EQ(fade->showsInScene(), s.newScene) << at;
    }
}

TEST_F(TransitionsTest, ZoomFlipShrinksAcrossTheDiagonalAndComesBackWhole) {
    Director& d = Director::shared();
    d.runWithScene(Scene::create());
    frame();
    auto* flip = TransitionZoomFlipAngular::create(1, Scene::create());
    d.replaceScene(flip);
    const Point centre(width_ / 2, height_ / 2);
    const Point alongDiagonal(width_, height_);  // top-right corner
    const float diagonal = std::atan2(height_, width_);
    // A point 100 from the centre at right angles to the diagonal, which is the axis of the flip.
    const Point across(centre.x - 100 * std::sin(diagonal), centre.y + 100 * std::cos(diagonal));

    advance(0.25, 0.05f);  // half way out: turned 45 degrees, at 75 % size
    AffineTransform t = flip->effectTransform();
    EXPECT_NEAR(t.apply(centre).x, centre.x, 1e-3);
    EXPECT_NEAR(t.apply(centre).y, centre.y, 1e-3);
    // Points on the axis only shrink, to 0.75 of their distance. Points across it are also
    // foreshortened by the turn: 0.75 * 100 * cos 45° is about 53.
    EXPECT_NEAR((t.apply(alongDiagonal) - centre).length(), 0.75f * (alongDiagonal - centre).length(), 0.5f);
    EXPECT_NEAR((t.apply(across) - centre).length(), 0.75f * 100 * std::cos(3.14159265f / 4), 0.05f);
    EXPECT_FALSE(flip->showsInScene());

    advance(0.75, 0.05f);
    // The transition may already be freed here, so its address is compared but not followed.
    EXPECT_NE(d.getRunningScene(), flip);
}

class TransitionsDrawTest : public lbtest::DisplayFixture {};

TEST_F(TransitionsDrawTest, FadeThroughWhiteIsWhiteAtHalfTime) {
    Director& d = Director::shared();
    d.replaceScene(colouredScene(Color4B(255, 0, 0, 255)));
    frame();
    d.replaceScene(TransitionFade::create(1, colouredScene(Color4B(0, 0, 255, 255)), Color3B(255, 255, 255)));
    advance(0.25, 0.05f);
    drawFrame();
    const uint8_t* p = px(10, 10);
    EXPECT_EQ(p[0], 255);  // red under a half-covering white
    // Half-covering white over pure red adds about 128 of green and leaves red at 255.
    EXPECT_NEAR(p[1], 128, 3);
    advance(0.25, 0.05f);
    drawFrame();
    EXPECT_EQ(px(200, 500)[0], 255);
    EXPECT_EQ(px(200, 500)[1], 255);
    EXPECT_EQ(px(200, 500)[2], 255);
    // The total is now 1.1 seconds, past the one second fade, so plain blue remains.
    advance(0.6, 0.05f);
    drawFrame();
    EXPECT_EQ(px(200, 500)[0], 0);
    EXPECT_EQ(px(200, 500)[2], 255);
}

}  // namespace
