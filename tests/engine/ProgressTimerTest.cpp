/*
 * Checks which part of a sprite a progress bar shows: first as a rectangle in units of the
 * sprite's size, then over time under actions, and last on drawn pixels. The midpoint is where the
 * shown part grows from, the change rate selects the axes that move, and the percentage sets how
 * much of them is shown. Only the drawing test needs a picture.
 */
#include <gtest/gtest.h>

#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "support/DisplayFixture.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

class ProgressTimerTest : public lbtest::EngineFixture {
protected:
    ProgressTimer* makeTimer() {
        Sprite* sprite = Sprite::create();
        // No picture is loaded, so the size is given by hand; the timer takes it over from the
        // sprite.
        sprite->setContentSize(Size(50, 200));
        return ProgressTimer::create(sprite);
    }
};

TEST_F(ProgressTimerTest, ShownPartFollowsMidpointRateAndPercentage) {
    struct Case {
        Point midpoint, rate;
        float percentage;
        Rect shown;
    };
    // On a moving axis the length is percentage / 100 and the start is midpoint x (1 - length):
    // midpoint 1 at 30 % starts at 0.7, midpoint 0.5 at 50 % starts at 0.25. An axis with rate 0
    // is shown whole, from 0 to 1.
    const Case cases[] = {
        {{0, 0}, {0, 1}, 30, {0, 0, 1, 0.3f}},           // from the bottom up
        {{0, 1}, {0, 1}, 30, {0, 0.7f, 1, 0.3f}},        // from the top down
        {{0, 0}, {1, 0}, 50, {0, 0, 0.5f, 1}},           // left to right
        {{1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},      // right to left
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},  // out of the centre
        {{0, 0}, {0, 1}, 0, {0, 0, 1, 0}},
        {{0, 0}, {0, 1}, 100, {0, 0, 1, 1}},
        {{0, 0}, {0, 0}, 10, {0, 0, 1, 1}},              // no moving axis: always whole
    };
    for (const Case& c : cases) {
        ProgressTimer* t = makeTimer();
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percentage);
        Rect r = t->visibleUnitRect();
        SCOPED_TRACE(testing::Message() << "mid " << c.midpoint.x << "," << c.midpoint.y << " rate "
                                        << c.rate.x << "," << c.rate.y << " " << c.percentage << "%");
        EXPECT_NEAR(r.origin.x, c.shown.origin.x, 1e-5);
        EXPECT_NEAR(r.origin.y, c.shown.origin.y, 1e-5);
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-5);
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-5);
    }
}

TEST_F(ProgressTimerTest, PercentageStaysWithinZeroToHundred) {
    ProgressTimer* t = makeTimer();
    t->setPercentage(150);
    EXPECT_EQ(t->getPercentage(), 100);
    t->setPercentage(-5);
    EXPECT_EQ(t->getPercentage(), 0);
    EXPECT_EQ(t->getContentSize(), Size(50, 200));
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentageOverTime) {
    Scene* scene = Scene::create();
    ProgressTimer* t = makeTimer();
    scene->addChild(t);
    Director::shared().runWithScene(scene);
    frame();

    t->setPercentage(20);
    // Starts from the timer's present value: halfway from 20 to 60 is 40.
    t->runAction(ProgressTo::create(1, 60));
    advance(0.5, 0.05f);
    EXPECT_NEAR(t->getPercentage(), 40, 1e-3);
    // 1.1 s in all, past the action's end: it must stop exactly at 60.
    advance(0.6, 0.05f);
    EXPECT_FLOAT_EQ(t->getPercentage(), 60);

    // Starts at 100 although the timer shows 60; a quarter of the way down to 0 is 75.
    t->runAction(ProgressFromTo::create(1, 100, 0));
    advance(0.25, 0.05f);
    EXPECT_NEAR(t->getPercentage(), 75, 1e-3);
}

class ProgressTimerDrawTest : public lbtest::DisplayFixture {};

TEST_F(ProgressTimerDrawTest, BarAtThirtyPercentFillsTheBottomThirtyPercent) {
    const std::string path = writeSolidPng("fill.png", 40, 100, Color4B(0, 255, 0, 255));
    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    ProgressTimer* bar = ProgressTimer::create(sprite);
    bar->setMidpoint(Point(0, 0));
    bar->setBarChangeRate(Point(0, 1));
    bar->setPercentage(30);
    bar->setPosition(Point(120, 150));  // centred: covers x 100..140, y 100..200 (y up)
    scene_->addChild(bar);
    drawFrame();

    // Pixel rows count from the top, so a height measured from the bottom has to be turned over.
    auto green = [&](int x, int yUp) { return px(x, frameH_ - 1 - yUp)[1] > 200; };
    // 30 % of 100 rows fills y 100 up to 130: 128 is inside, 131 outside. The columns 101 and 138
    // lie just within the side edges.
    for (int x : {101, 120, 138}) {
        EXPECT_TRUE(green(x, 100)) << x;
        EXPECT_TRUE(green(x, 128)) << x;
        EXPECT_FALSE(green(x, 131)) << x;
        EXPECT_FALSE(green(x, 190)) << x;
    }
    EXPECT_FALSE(green(98, 110));
    EXPECT_FALSE(green(142, 110));
    EXPECT_FALSE(green(120, 98));
}

}  // namespace
