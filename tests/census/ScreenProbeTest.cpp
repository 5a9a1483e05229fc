// What the screen probe sees of a button: where it is drawn on top, behind what, and whether the
// screen is at rest.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreenProbe.h"
#include "engine/IntervalActions.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

class ScreenProbeTest : public lbtest::EngineFixture {
public:
    // The base fixture comes first, then the scene is made the running one and one frame passes,
    // so a test body starts from an empty scene that is already running.
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        Director::shared().runWithScene(scene_);
        frame();
    }
    // A 100 x 100 opaque button with its bottom-left corner at (x, y) of the window (y up).
    MenuItem* button(Node* parent, float x, float y) {
        auto* face = LayerColor::create(Color4B(200, 0, 0, 255), 100, 100);
        MenuItemSprite* item = MenuItemSprite::create(face, nullptr);
        // With the anchor at the item's corner and the menu at the origin, (x, y) is the
        // bottom-left corner in the parent's space: button(scene_, 200, 400) has its centre at
        // (250, 450).
        item->setAnchorPoint(Point(0, 0));
        item->setPosition(Point(x, y));
        Menu* menu = Menu::create({item});
        menu->setPosition(Point(0, 0));
        parent->addChild(menu);
        return item;
    }
    // An opaque cover of the given window rectangle (y up), drawn over what came before.
    LayerColor* cover(float x, float y, float w, float h, uint8_t alpha = 255) {
        auto* c = LayerColor::create(Color4B(0, 0, 200, alpha), w, h);
        c->setPosition(Point(x, y));
        // Buttons are added without a z-order, so the explicit 10 is what keeps the cover above
        // them.
        scene_->addChild(c, 10);
        return c;
    }
    Ref<Scene> scene_;
};

TEST_F(ScreenProbeTest, APressPointIsWhereTheButtonIsDrawnOnTopInsideTheWindow) {
    // The window is 540 x 960; host pixels have y down, so the button's centre (250, 450) up is
    // (250, 510) down.
    struct Case {
        const char* name;
        std::function<void(ScreenProbeTest&, MenuItem*)> arrange;
        // Whether visiblePoint finds a point at all; atCentre then tells whether that point is the
        // centre of a button left at its first place. The left-half cover spans x 150 to 260 and
        // so hides the centre at 250, but leaves the strip from 260 to 300 pressable.
        bool pressable;
        bool atCentre;
    } const cases[] = {
        {"alone", [](ScreenProbeTest&, MenuItem*) {}, true, true},
        {"left half covered", [](ScreenProbeTest& t, MenuItem*) { t.cover(150, 350, 110, 200); }, true, false},
        {"covered whole", [](ScreenProbeTest& t, MenuItem*) { t.cover(100, 300, 300, 300); }, false, false},
        {"under a fully transparent layer", [](ScreenProbeTest& t, MenuItem*) { t.cover(0, 0, 540, 960, 0); }, true, true},
        {"under a cover scaled to nothing",
         [](ScreenProbeTest& t, MenuItem*) { t.cover(100, 300, 300, 300)->setScale(0); }, true, true},
        {"under a hidden cover", [](ScreenProbeTest& t, MenuItem*) { t.cover(100, 300, 300, 300)->setVisible(false); },
         true, true},
        {"hidden itself", [](ScreenProbeTest&, MenuItem* b) { b->setVisible(false); }, false, false},
        {"mostly off the left edge", [](ScreenProbeTest&, MenuItem* b) { b->setPosition(Point(-80, 400)); }, true, false},
        {"off the window", [](ScreenProbeTest&, MenuItem* b) { b->setPosition(Point(600, 400)); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the button and cover of the case before, which would otherwise still be drawn.
        scene_->removeAllChildren();
        MenuItem* b = button(scene_, 200, 400);
        c.arrange(*this, b);
        const auto at = hostkit::visiblePoint(b);
        ASSERT_EQ(at.has_value(), c.pressable);
        // A button that cannot be pressed has no point to check further, so its atCentre value is
        // not read.
        if (!at) continue;
        EXPECT_TRUE(hostkit::drawnOnTopAt(b, *at));
        EXPECT_TRUE(hostkit::windowBounds().containsPoint(*at));
        EXPECT_EQ(std::abs(at->x - 250) < 0.5f && std::abs(at->y - 510) < 0.5f, c.atCentre)
            << at->x << "," << at->y;
    }
}

// The outside button starts at 400 in a view only 200 high. With the container unscrolled that is
// about 500 up in the window, well within its 960, so only the clipping by the view can hide it.
TEST_F(ScreenProbeTest, AButtonScrolledOutOfItsViewIsNotToBeSeen) {
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->setPosition(Point(100, 100));
    scene_->addChild(view);
    MenuItem* inside = button(view->getContainer(), 50, 50);
    MenuItem* outside = button(view->getContainer(), 50, 400);
    frame();
    EXPECT_TRUE(hostkit::visiblePoint(inside).has_value());
    EXPECT_FALSE(hostkit::visiblePoint(outside).has_value());
    EXPECT_EQ(hostkit::shownRect(outside).size.height, 0);
}

TEST_F(ScreenProbeTest, TheScreenIsAtRestOnceOnlyEndlessAnimationsRun) {
    MenuItem* b = button(scene_, 200, 400);
    b->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    EXPECT_TRUE(hostkit::settled());
    // A finite move on the menu, not on the button, is enough to unsettle the screen. It lasts 0.5
    // s, so advancing 0.6 s ends it while the endless rotation goes on.
    b->getParent()->runAction(MoveBy::create(0.5f, Point(0, 100)));
    EXPECT_FALSE(hostkit::settled());
    advance(0.6);
    EXPECT_TRUE(hostkit::settled());
}

}  // namespace
