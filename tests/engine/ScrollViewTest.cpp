/*
 * Checks scrolling, tapping, clipping and container handling by sending simulated touches to a
 * ScrollView and stepping frames. Touches enter through the fixture, are either picked up by a
 * menu item, which records its index in picked_, or move the container, whose offset the tests
 * read back. Offsets are y-up and place the content's bottom edge relative to the view's, so the
 * top of the list is the most negative offset. Most expected values come from the geometry built
 * in SetUp, and the last fixture checks drawn pixels instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "support/DisplayFixture.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

// A 200 x 300 view at (100, 100) of the window onto a column of nine 200 x 100 items (content
// 200 x 900), scrolled to the top, as the game's grids are. Item i covers content y 100 i ..
// 100 (i + 1); at the top offset items 6, 7 and 8 show.
class ScrollViewTest : public lbtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Scene* scene = Scene::create();
        view_ = ScrollView::create(Size(200, 300));
        view_->setPosition(Point(100, 100));
        view_->setDirection(ScrollView::Direction::Vertical);
        view_->setContentSize(Size(200, 900));
        menu_ = Menu::create();
        menu_->setPosition(Point(0, 0));
        for (int i = 0; i < 9; ++i) {
            MenuItem* item = MenuItem::create();
            item->setContentSize(Size(200, 100));
            item->setAnchorPoint(Point(0.5f, 0.5f));
            // The anchor is the item's middle, so item i is centred at 50 + 100 i and fills
            // exactly its 100-point slot.
            item->setPosition(Point(100, 50 + 100 * i));
            item->setHandler([this, i](Object*) { picked_.push_back(i); });
            menu_->addChild(item);
            items_.push_back(item);
        }
        view_->getContainer()->addChild(menu_);
        scene->addChild(view_);
        Director::shared().runWithScene(scene);
        // Needs the content size set above: the limit is view height minus content height, 300 -
        // 900 = -600. Item i then starts at window y 100 - 600 + 100 i, so item 7 starts at 200.
        view_->setContentOffset(Point(0, view_->minContainerOffset().y));
        frame();
    }

    // Host coordinates (origin top-left) of a point given in the window's y-up points.
    float hostY(float y) const { return height_ - y; }

    // Drags from one window point (y up) to another in `steps` move events, one per frame.
    void drag(Point from, Point to, int steps, bool release = true) {
        // A frame runs before each move, so every move has its own time step and the speed of the
        // drag is points per frame. No frame runs between the last move and the release, which is
        // why a quick drag still counts as moving when the finger lifts. Pass release = false to
        // look at the state while the finger is down, then call touchUp yourself.
        touchDown(from.x, hostY(from.y));
        for (int i = 1; i <= steps; ++i) {
            frame();
            Point p = from + (to - from) * (static_cast<float>(i) / steps);
            touchMove(p.x, hostY(p.y));
        }
        if (release) touchUp(to.x, hostY(to.y));
    }

    // Plain pointers into the scene's tree, which keeps the nodes alive. Replacing the view's
    // container destroys the menu, after which menu_ and items_ must not be used.
    ScrollView* view_ = nullptr;
    Menu* menu_ = nullptr;
    std::vector<MenuItem*> items_;
    std::vector<int> picked_;
};

TEST_F(ScrollViewTest, OffsetLimitsFollowViewAndContentSizes) {
    EXPECT_EQ(view_->minContainerOffset(), Point(0, -600));
    EXPECT_EQ(view_->maxContainerOffset(), Point(0, 0));
    EXPECT_EQ(view_->getContentOffset(), Point(0, -600));
    EXPECT_EQ(view_->getContentSize(), Size(200, 900));
    EXPECT_EQ(view_->getViewSize(), Size(200, 300));
}

TEST_F(ScrollViewTest, TapPicksTheItemUnderTheFinger) {
    // Item 7 shows at window y 200..300.
    tap(200, hostY(250));
    EXPECT_EQ(picked_, std::vector<int>{7});
}

TEST_F(ScrollViewTest, DragScrollsByTheFingerDistanceAndPicksNothing) {
    // Start on item 6 and pull the list up by 120 points: the lower items come into view.
    drag(Point(200, 130), Point(200, 250), 6, false);
    // -600 + 120: the content follows the whole finger distance, with nothing taken off for the
    // movement that told the drag from a tap.
    EXPECT_FLOAT_EQ(view_->getContentOffset().y, -480);
    EXPECT_TRUE(view_->isDragging());
    // The item under the finger has to be let go once the drag starts, or lifting the finger would
    // pick it.
    EXPECT_EQ(menu_->getSelectedItem(), nullptr);
    touchUp(200, hostY(250));
    advance(3);
    EXPECT_TRUE(picked_.empty());
    EXPECT_FALSE(view_->isScrolling());
    // How far the content glides after the release is left open here; only the limits are fixed.
    EXPECT_GE(view_->getContentOffset().y, -600);
    EXPECT_LE(view_->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, SmallWobbleOfTheFingerIsStillATap) {
    touchDown(200, hostY(250));
    // 3 points across and 4 down, a distance of 5, is still within the allowance for a tap.
    touchMove(203, hostY(246));
    touchUp(203, hostY(246));
    EXPECT_EQ(picked_, std::vector<int>{7});
    EXPECT_EQ(view_->getContentOffset(), Point(0, -600));
}

TEST_F(ScrollViewTest, VerticalViewIgnoresSidewaysMovement) {
    drag(Point(150, 130), Point(250, 190), 5, false);
    EXPECT_EQ(view_->getContentOffset().x, 0);
    // Only the 60 points upwards count: -600 + 60 = -540. The 100 points sideways are dropped.
    EXPECT_FLOAT_EQ(view_->getContentOffset().y, -540);
    touchUp(250, hostY(190));
}

TEST_F(ScrollViewTest, FlickKeepsScrollingAfterReleaseAndStopsInsideTheLimits) {
    // 40 points a frame upwards: far faster than a slow drag.
    drag(Point(200, 110), Point(200, 270), 4);
    float released = view_->getContentOffset().y;
    // -600 + 160. The release itself does not move the content; the glide starts with the next
    // frame.
    EXPECT_FLOAT_EQ(released, -440);
    frame();
    EXPECT_GT(view_->getContentOffset().y, released);
    EXPECT_TRUE(view_->isScrolling());
    advance(4);
    EXPECT_FALSE(view_->isScrolling());
    EXPECT_GT(view_->getContentOffset().y, released + 100);
    EXPECT_LE(view_->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, TapOnGlidingContentStopsItWithoutPicking) {
    drag(Point(200, 110), Point(200, 270), 4);
    frame();
    ASSERT_TRUE(view_->isScrolling());
    tap(200, hostY(250));
    // Read after the tap, so that the later comparison shows only whether the content moved again.
    float stoppedAt = view_->getContentOffset().y;
    advance(1);
    EXPECT_TRUE(picked_.empty());
    EXPECT_FLOAT_EQ(view_->getContentOffset().y, stoppedAt);
    tap(200, hostY(250));  // still content: taps pick again
    // Only the number of picks is checked, as the item under the finger depends on where the glide
    // was stopped.
    EXPECT_EQ(picked_.size(), 1u);
}

TEST_F(ScrollViewTest, FingerThatStoodStillBeforeLiftingLeavesTheContentWhereItIs) {
    drag(Point(200, 110), Point(200, 270), 4, false);
    // The same drag as in the flick test, but half a second without a move uses up its speed, so
    // the release starts no glide.
    advance(0.5);
    touchUp(200, hostY(270));
    advance(1);
    EXPECT_FLOAT_EQ(view_->getContentOffset().y, -440);
}

struct OverscrollCase {
    bool bounce;
    float expectedWhileHeld;  // offset after pulling the top of the list down by 100 points
};

class ScrollViewOverscroll : public ScrollViewTest, public ::testing::WithParamInterface<OverscrollCase> {};

TEST_P(ScrollViewOverscroll, PullingPastTheEndSpringsBackOrIsStopped) {
    view_->setBounceable(GetParam().bounce);
    // Pulls down by 100 from -600, the lower limit. With bounce the part past the limit is halved,
    // giving -650; without it the offset stays at -600. Both cases must rest at -600 after the
    // release.
    drag(Point(200, 290), Point(200, 190), 5, false);
    EXPECT_FLOAT_EQ(view_->getContentOffset().y, GetParam().expectedWhileHeld);
    touchUp(200, hostY(190));
    advance(2);
    EXPECT_FLOAT_EQ(view_->getContentOffset().y, -600);
    EXPECT_TRUE(picked_.empty());
}

INSTANTIATE_TEST_SUITE_P(Bounce, ScrollViewOverscroll,
                         ::testing::Values(OverscrollCase{true, -650},  // half the pull past the end
                                           OverscrollCase{false, -600}));

TEST_F(ScrollViewTest, ItemsScrolledOutOfTheViewReportNotVisible) {
    struct Case {
        float offsetY;
        std::vector<int> visible;
    };
    // Any overlap with the view counts as visible, but a shared edge does not: at -600 item 5
    // covers view y -100..0 and is left out, while at -350 item 3 covers -50..50 and is in.
    const Case cases[] = {
        {-600, {6, 7, 8}},
        {0, {0, 1, 2}},
        {-350, {3, 4, 5, 6}},  // items 3 and 6 are half in view
    };
    for (const Case& c : cases) {
        view_->setContentOffset(Point(0, c.offsetY));
        std::vector<int> visible;
        for (int i = 0; i < 9; ++i)
            if (view_->isNodeVisible(items_[i])) visible.push_back(i);
        EXPECT_EQ(visible, c.visible) << "offset " << c.offsetY;
    }
}

TEST_F(ScrollViewTest, TapOnAnItemScrolledOutOfSightPicksNothing) {
    // Item 5 lies just below the view, at window y 0..100 (the view starts at y 100).
    ASSERT_FALSE(view_->isNodeVisible(items_[5]));
    tap(200, hostY(50));
    EXPECT_TRUE(picked_.empty());
    // The item still works once scrolled into view.
    view_->setContentOffset(Point(0, -400));  // item 5 at window y 200..300
    tap(200, hostY(250));
    EXPECT_EQ(picked_, std::vector<int>{5});
}

TEST_F(ScrollViewTest, AnimatedOffsetMovesOverTimeAndArrives) {
    view_->setContentOffset(Point(0, -300), true);
    // The call only starts the animation; the offset does not change until a frame runs.
    EXPECT_EQ(view_->getContentOffset().y, -600);
    frame();
    float partWay = view_->getContentOffset().y;
    EXPECT_GT(partWay, -600);
    EXPECT_LT(partWay, -300);
    // The extra 0.05 seconds leave room for the last frame to pass the end of the animation.
    advance(ScrollView::kAnimationSeconds + 0.05);
    EXPECT_FLOAT_EQ(view_->getContentOffset().y, -300);
}

TEST_F(ScrollViewTest, WithoutBounceOffsetsAreKeptInsideTheLimits) {
    view_->setBounceable(false);
    view_->setContentOffset(Point(0, 250));
    EXPECT_EQ(view_->getContentOffset().y, 0);
    view_->setContentOffset(Point(0, -2000));
    EXPECT_EQ(view_->getContentOffset().y, -600);
}

TEST_F(ScrollViewTest, ContentLowerThanTheViewStaysAtTheTop) {
    view_->setBounceable(false);
    view_->setContentSize(Size(200, 100));
    // 300 - 100 = 200: with content shorter than the view the lower limit turns positive. An
    // offset of 200 puts the content's top edge at 200 + 100 = 300, level with the view's top.
    EXPECT_EQ(view_->minContainerOffset().y, 200);
    view_->setContentOffset(Point(0, 0));
    EXPECT_EQ(view_->getContentOffset().y, 200);
}

TEST_F(ScrollViewTest, HorizontalViewKeepsTheVerticalOffsetItWasGiven) {
    view_->setDirection(ScrollView::Direction::Horizontal);
    view_->setContentSize(Size(600, 900));
    view_->setContentOffset(Point(0, -200));
    drag(Point(250, 200), Point(150, 260), 5);
    advance(2);
    EXPECT_EQ(view_->getContentOffset().y, -200);
    // The drag moves x by -100 and the glide may carry it on to the limit of 200 - 600 = -400. The
    // 60 points upwards must leave y alone.
    EXPECT_LE(view_->getContentOffset().x, -100);
    EXPECT_GE(view_->getContentOffset().x, -400);
}

TEST_F(ScrollViewTest, SecondFingerDoesNotScroll) {
    touchDown(200, hostY(130), 0);
    // The first finger stays down without moving while the second, with id 1, travels 100 points,
    // enough to scroll if it were followed.
    touchDown(200, hostY(150), 1);
    for (int i = 1; i <= 5; ++i) {
        frame();
        touchMove(200, hostY(150 + 20 * i), 1);
    }
    EXPECT_EQ(view_->getContentOffset().y, -600);
    touchUp(200, hostY(130), 0);
    touchUp(200, hostY(250), 1);
}

TEST_F(ScrollViewTest, HiddenScrollViewTakesNoTouches) {
    view_->setVisible(false);
    drag(Point(200, 130), Point(200, 250), 6);
    EXPECT_EQ(view_->getContentOffset().y, -600);
}

TEST_F(ScrollViewTest, ChildrenGivenToTheScrollViewScrollWithTheContainer) {
    Node* label = Node::create();
    view_->addChild(label, 2);
    // Children added to the view are handed to the container, and removeChild on the view has to
    // find them there too.
    EXPECT_EQ(label->getParent(), view_->getContainer());
    EXPECT_EQ(label->getZOrder(), 2);
    view_->removeChild(label);
    EXPECT_EQ(label->getParent(), nullptr);
}

TEST_F(ScrollViewTest, ReplacingTheContainerTakesItsSize) {
    Node* other = Node::create();
    other->setContentSize(Size(500, 400));
    other->setPosition(Point(30, 40));
    // A weak reference, because menu_ itself cannot tell that the menu is gone.
    WeakRef<Menu> oldMenu(menu_);
    view_->setContainer(other);
    EXPECT_EQ(view_->getContainer(), other);
    EXPECT_EQ(other->getParent(), view_);
    EXPECT_EQ(oldMenu.get(), nullptr);  // the old container went, and its menu with it
    EXPECT_EQ(view_->getContentSize(), Size(500, 400));
    // The new container's own position of (30, 40) is not kept as the offset.
    EXPECT_EQ(view_->getContentOffset(), Point(0, 0));
}

class ScrollViewDrawTest : public lbtest::DisplayFixture {};

TEST_F(ScrollViewDrawTest, ClippedViewDrawsNothingOutsideItself) {
    // A red layer much larger than the view, scrolled part way: only the view shows red.
    ScrollView* view = ScrollView::create(Size(100, 80));
    view->setPosition(Point(50, 60));  // covers x 50..150, y 60..140 (y up)
    LayerColor* content = LayerColor::create(Color4B(255, 0, 0, 255), 400, 400);
    view->setContainer(content);
    // The layer now covers window x -70..330 and y -90..310, so each point tested outside the view
    // lies on the layer and only clipping keeps it from being red.
    view->setContentOffset(Point(-120, -150));
    scene_->addChild(view);
    drawFrame();

    // px counts rows from the top, so the y-up value is turned over within the frame height.
    auto red = [&](int x, int yUp) { return px(x, frameH_ - 1 - yUp)[0] > 200; };
    EXPECT_TRUE(red(51, 61));
    EXPECT_TRUE(red(148, 138));
    for (Point outside : {Point(48, 100), Point(152, 100), Point(100, 58), Point(100, 142), Point(300, 300)})
        EXPECT_FALSE(red(static_cast<int>(outside.x), static_cast<int>(outside.y)))
            << outside.x << "," << outside.y;

    view->setClippingToBounds(false);
    drawFrame();
    // The same point was not red above, which shows that clipping made the difference.
    EXPECT_TRUE(red(152, 100));
}

}  // namespace
