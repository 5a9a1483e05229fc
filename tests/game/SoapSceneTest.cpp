// The facial scene played headless with simulated touches: which drags count, how many events
// each step takes, the pimple rule, the pointing arrow and the steamer's timing.

#include <functional>

#include "support/MakeoverFixture.h"

using namespace lb;

namespace {

// Every test gets its own fixture object, so each one starts from a freshly started scene and has
// to play its way to the step it needs with the helpers, in game order: wash, mask, rinse,
// pimples, cream, steam.
class SoapSceneTest : public lbtest::MakeoverFixture {
protected:
    void SetUp() override {
        MakeoverFixture::SetUp();
        s = start<SoapScene>(&SoapScene::scene);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use s
        // without checking it for null.
        ASSERT_NE(s, nullptr);
    }
    // Let the startup arrow appear and the shower pop in.
    void settle() { advance(1.5); }

    SoapScene* s = nullptr;
};

TEST_F(SoapSceneTest, ADragBegunOffTheToolNeverAdvancesAStep) {
    settle();
    ASSERT_EQ(s->mode, SoapScene::FacialWash);
    down(at(s, 0.85f, 0.75f));  // beside the shower
    // The finger swings between 0.4 and 0.5 of the width. 300 moves are nearly three times the 101
    // that finish this step, so a drag that counted at all would show in the mode, the dirt or the
    // bar.
    for (int i = 0; i < 300; ++i) move(at(s, 0.4f + (i % 2) * 0.1f, 0.5f));
    up(at(s, 0.5f, 0.5f));
    EXPECT_EQ(s->mode, SoapScene::FacialWash);
    EXPECT_EQ(s->dirt->getOpacity(), 255);
    EXPECT_EQ(s->progressTimer->getPercentage(), 0);

    washFace(s);
    ASSERT_EQ(s->mode, SoapScene::FacialMask);
    down(at(s, 0.3f, 0.75f));  // far from the brush
    // The moves land right on the mask, where rubbing would count, so the starting point is the
    // only thing wrong with this drag. 300 of them exceed the 251 that complete the step.
    for (int i = 0; i < 300; ++i) move(hostInParent(s->mask, s->mask->getPosition()));
    up(at(s, 0.5f, 0.5f));
    EXPECT_EQ(s->mode, SoapScene::FacialMask);
    EXPECT_EQ(s->maskCount, 0);
    EXPECT_EQ(s->mask->getOpacity(), 0);

    paintMask(s);
    rinseFace(s);
    ASSERT_EQ(s->mode, SoapScene::FacialPimples);
    // The pimple step needs the finger on the popper: a finger that jumps off it moves nothing.
    const Point popperAt = s->pimplePopper->getPosition();
    // The press itself is valid. The jump comes with the first move, which goes straight to a
    // pimple instead of dragging the popper there, and 20 events are spent on each of the six.
    down(hostCentre(s->pimplePopper));
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 20; ++k) move(hostInParent(s->pimples[i], s->pimples[i]->getPosition()));
    up(at(s, 0.5f, 0.5f));
    EXPECT_EQ(poppedCount(s), 0);
    EXPECT_EQ(s->pimplePopper->getPosition().x, popperAt.x);
    EXPECT_EQ(s->pimplePopper->getPosition().y, popperAt.y);
}

// One shower step: reach plays a fresh scene up to it, mode is the step expected on arrival and
// next the one that follows when it ends.
struct ShowerCase {
    const char* step;
    std::function<void(lbtest::MakeoverFixture&, SoapScene*)> reach;
    int32_t mode, next;
    Sprite* SoapScene::*layer;  // what the water takes off
};

// The parameter is an index into the cases table inside the test, so the instantiated values have
// to stay within that table.
class ShowerSteps : public SoapSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShowerSteps, FillTheBarIn100MovesAndEndOnThe101st) {
    // The table is local because the rinse entry captures this to call the fixture's helpers. The
    // wash entry does nothing, as a fresh scene already stands at that step.
    const ShowerCase cases[] = {
        {"wash", [](lbtest::MakeoverFixture&, SoapScene*) {}, SoapScene::FacialWash, SoapScene::FacialMask, nullptr},
        {"rinse", [this](lbtest::MakeoverFixture&, SoapScene* sc) { washFace(sc), paintMask(sc); },
         SoapScene::FacialRinse, SoapScene::FacialPimples, nullptr},
    };
    const ShowerCase& c = cases[GetParam()];
    SCOPED_TRACE(c.step);
    settle();
    c.reach(*this, s);
    ASSERT_EQ(s->mode, c.mode);
    // Washing fades the dirt and rinsing fades the mask. Either must be fully opaque at the start
    // for the opacity arithmetic below to hold.
    Sprite* layer = c.mode == SoapScene::FacialWash ? s->dirt.get() : s->mask.get();
    ASSERT_EQ(layer->getOpacity(), 255);

    // 50 events, the finger lifts (the water stops), touches the shower again, 50 more.
    scrub(s->shower, 50, at(s, 0.5f, 0.5f));
    EXPECT_TRUE(s->showerStream);
    up(at(s, 0.5f, 0.5f));
    EXPECT_FALSE(s->showerStream);
    EXPECT_FALSE(s->isTouching);
    // Lifting the finger keeps the progress already made, so this second half continues from 50
    // events instead of starting again.
    scrub(s->shower, 50, at(s, 0.7f, 0.3f));
    EXPECT_TRUE(s->showerStream);
    EXPECT_EQ(s->progressTimer->getPercentage(), 100);
    // 100 events took 200 off the opacity, 2 for each: 255 - 100 * 2 = 55. The full bar does not
    // end the step by itself, so the mode is unchanged here.
    EXPECT_EQ(layer->getOpacity(), 55);
    EXPECT_EQ(s->mode, c.mode);

    // The 101st event ends the step. The layer drops from 55 straight to 0, the bar goes away and
    // touches are switched off.
    move(at(s, 0.6f, 0.6f));
    EXPECT_EQ(s->mode, c.next);
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_FALSE(s->progressBar);
    EXPECT_FALSE(s->isTouchEnabled());
}

INSTANTIATE_TEST_SUITE_P(WashAndRinse, ShowerSteps, ::testing::Values(0, 1));

TEST_F(SoapSceneTest, WashingWhileTheShowerPopsInStopsOnlyItsWobble) {
    // Steps frame by frame to catch the shower partly grown, between 0.2 and 0.5 of its size. The
    // guard gives up after 600 frames, 10 simulated seconds, so a shower that never grows fails
    // the test instead of hanging it.
    for (int guard = 0; guard < 600 && s->shower->getScale() < 0.2f; ++guard) advance(1.0 / 60);
    ASSERT_EQ(s->mode, SoapScene::FacialWash);
    ASSERT_LT(s->shower->getScale(), 0.5f);
    scrub(s->shower, 5, at(s, 0.5f, 0.5f));
    up(at(s, 0.5f, 0.5f));
    advance(3.0);
    EXPECT_FLOAT_EQ(s->shower->getScale(), 1.0f);  // the pop-in ran to its end
    // Two readings 0.7 seconds apart have to match, which shows the rotation has come to rest.
    const float rotation = s->shower->getRotation();
    advance(0.7);
    EXPECT_FLOAT_EQ(s->shower->getRotation(), rotation);  // the wobble is over
}

class RubbingSteps : public SoapSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(RubbingSteps, Take250EventsOverTheFaceAndEndOnThe251st) {
    settle();
    const bool cream = GetParam() == 1;
    SCOPED_TRACE(cream ? "cream" : "mask");
    washFace(s);
    // These are the values for the mask. The cream case replaces all three once the earlier steps
    // are played and the bottle tap has produced the blob that serves as its tool.
    Sprite* tool = s->maskBrush;
    Sprite* layer = s->mask;
    int32_t next = SoapScene::FacialRinse;
    if (cream) {
        paintMask(s), rinseFace(s), popPimples(s);
        ASSERT_EQ(s->mode, SoapScene::FacialCream);
        tapNode(s->creamBottle);
        ASSERT_TRUE(s->creamBlob);
        advance(1.2);
        tool = s->creamBlob;
        layer = s->creamOnFace;
        next = SoapScene::FacialSteam;
    }
    // The mask's position stands for the face in both cases, also when the cream is the layer
    // being rubbed in.
    const Point face = hostInParent(s->mask, s->mask->getPosition());
    down(hostCentre(tool));
    // Events with the tool away from the face count nothing.
    for (int i = 0; i < 20; ++i) move(at(s, 0.88f, 0.12f));
    EXPECT_EQ(layer->getOpacity(), 0);
    // The target alternates 4 units left and right of the face, so consecutive events always
    // differ in position while staying over it.
    for (int i = 0; i < 250; ++i) move(Point(face.x + (i % 2 ? 4.0f : -4.0f), face.y));
    EXPECT_EQ(layer->getOpacity(), 249);
    // The counter reaches 250, but the layer and the bar stand at 249 steps: 249 * 0.4 = 99.6.
    EXPECT_NEAR(s->progressTimer->getPercentage(), 99.6f, 1e-3);
    EXPECT_EQ(cream ? s->creamCount : s->maskCount, 250);

    move(face);
    EXPECT_EQ(s->mode, next);
    EXPECT_FALSE(s->isTouchEnabled());
    // The finished mask is fully opaque, up from 249, because the rinse that follows starts from
    // 255.
    if (!cream) {
        EXPECT_EQ(layer->getOpacity(), 255);
    }
    if (cream) {
        advance(1.1);
        EXPECT_EQ(layer->getOpacity(), 0);  // the cream soaks in
    }
}

INSTANTIATE_TEST_SUITE_P(MaskAndCream, RubbingSteps, ::testing::Values(0, 1));

TEST_F(SoapSceneTest, TheSixthPimpleDoesNotEndTheStepTheNextEventOnThePopperDoes) {
    settle();
    washFace(s), paintMask(s), rinseFace(s);
    ASSERT_EQ(s->mode, SoapScene::FacialPimples);
    down(hostCentre(s->pimplePopper));
    bool sixthSeen = false;
    for (int k = 0; k < 6 && !sixthSeen; ++k) {
        // Runs on the popped counts before and after an event. A change from 5 to 6 marks the
        // sixth pimple, and at that moment the step must still be the pimple one.
        auto check = [&](int before, int after) {
            EXPECT_LE(after - before, 1) << "at most one pimple per event";
            if (after == 6 && before == 5) {
                sixthSeen = true;
                EXPECT_EQ(s->mode, SoapScene::FacialPimples);
            }
        };
        dragTipTo(s, k, check);
        // The nudge by one unit is one more event at the current pimple. It is left out once the
        // sixth has popped, because any further event on the popper would end the step before the
        // assertions below.
        if (!sixthSeen) {
            const int before = poppedCount(s);
            move(hostInParent(s->pimplePopper, s->pimplePopper->getPosition() + Point(1, 0)));
            check(before, poppedCount(s));
        }
    }
    ASSERT_TRUE(sixthSeen);
    EXPECT_EQ(s->mode, SoapScene::FacialPimples);
    move(hostInParent(s->pimplePopper, s->pimplePopper->getPosition() + Point(-1, 0)));
    EXPECT_EQ(s->mode, SoapScene::FacialCream);
    EXPECT_TRUE(s->isTouchEnabled());  // the cream bottle comes while the popper leaves
    advance(2.0);
    EXPECT_EQ(s->pimples[0]->getParent(), nullptr);
}

TEST_F(SoapSceneTest, AnyTouchHidesThePointingArrowAndEachStepShowsItAgain) {
    EXPECT_FALSE(s->pointingArrow);  // not before the first second
    settle();
    ASSERT_TRUE(s->pointingArrow);
    EXPECT_TRUE(s->pointingArrow->isVisible());
    tapAt(at(s, 0.7f, 0.65f));
    EXPECT_FALSE(s->pointingArrow->isVisible());
    washFace(s);
    EXPECT_TRUE(s->pointingArrow->isVisible());
    // The height is checked as a band, from 0.32 of the background up to 20 adjusted units more,
    // while x must match one value.
    const float H = s->backgroundSize.height;
    EXPECT_NEAR(s->pointingArrow->getPositionX(), 0.6f * s->backgroundSize.width, 1e-3);
    EXPECT_GE(s->pointingArrow->getPositionY(), 0.32f * H - 1e-3);
    EXPECT_LE(s->pointingArrow->getPositionY(), 0.32f * H + GameManager::getWidthAdjustedPoint(20) + 1e-3);
}

TEST_F(SoapSceneTest, TheNextArrowShowsAbout5Point3SecondsAfterTheSteamerButton) {
    settle();
    playFacialToSteam(s);
    ASSERT_EQ(s->mode, SoapScene::FacialSteam);
    ASSERT_TRUE(s->steamArrow);
    tapNode(s->steamer);  // the steamer itself is not its button
    EXPECT_TRUE(s->steamArrow->isVisible());
    EXPECT_TRUE(s->isTouchEnabled());

    tapNode(s->steamerButton);
    EXPECT_FALSE(s->steamArrow->isVisible());
    EXPECT_FALSE(s->isTouchEnabled());
    // The two advances bracket the delay: still hidden at 5.2 seconds, visible by 5.4.
    advance(5.2);
    EXPECT_FALSE(s->navButton->isVisible());
    advance(0.2);
    EXPECT_TRUE(s->navButton->isVisible());

    tapNode(s->navButton);
    advance(0.7);
    EXPECT_NE(running<MakeupScene>(), nullptr);
}

}  // namespace
