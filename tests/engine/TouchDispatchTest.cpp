/*
 * Drives taps, drags and key presses through the director's dispatchers into a small running scene
 * and checks whether the layer or the menu button hears them. SetUp adds a touch-enabled layer
 * first and a menu with one button last, so the menu lies on top. Each test sends input in host
 * pixels and then reads what the layer and the click target wrote down. Those records pile up
 * within a test, so a later expectation also counts what earlier steps left there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

// A layer that writes down every multi-touch event it receives.
class RecordingLayer : public Layer {
public:
    static RecordingLayer* create() {
        auto* l = new RecordingLayer();
        return autoreleased(l, l->init());
    }
    void touchesBegan(const std::vector<Touch*>& t) override { record("began", t); }
    void touchesMoved(const std::vector<Touch*>& t) override { record("moved", t); }
    void touchesEnded(const std::vector<Touch*>& t) override { record("ended", t); }
    void keyBackClicked() override { events.push_back("back"); }
    void keyMenuClicked() override { events.push_back("menu"); }
    // Adds one entry per touch, not per callback, so two fingers in one call leave two equal
    // entries. `last` ends up with the location of the final touch in the vector.
    void record(const char* what, const std::vector<Touch*>& t) {
        for (Touch* touch : t) {
            events.push_back(what);
            last = touch->getLocation();
        }
    }
    std::vector<std::string> events;
    Point last;
};

class Clicks : public Node {
public:
    static Clicks* create() {
        auto* c = new Clicks();
        return autoreleased(c, c->init());
    }
    // Senders are kept as bare pointers, enough to count clicks and compare identity.
    void clicked(Object* sender) { senders.push_back(sender); }
    std::vector<Object*> senders;
};

class TouchDispatchTest : public lbtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        layer_ = RecordingLayer::create();
        layer_->setTouchEnabled(true);
        layer_->setKeypadEnabled(true);
        scene_->addChild(layer_);
        clicks_ = Clicks::create();
        scene_->addChild(clicks_);
        // A 100 x 100 button whose bottom-left corner is at (100, 200) in points.
        auto* normal = Node::create();
        normal->setContentSize(Size(100, 100));
        item_ = MenuItemSprite::create(normal, nullptr, clicks_.get(), &Clicks::clicked);
        // The position is the button's centre: 150 and 250, give or take 50, span x 100..200 and y
        // 200..300.
        item_->setPosition(Point(150, 250));
        menu_ = Menu::create({item_.get()});
        menu_->setPosition(Point(0, 0));
        scene_->addChild(menu_);
        Director::shared().runWithScene(scene_);
        frame(0);
    }
    // Host pixels are top-left: the button covers y 660..760 from the top.
    Ref<Scene> scene_;
    Ref<RecordingLayer> layer_;
    Ref<Clicks> clicks_;
    Ref<MenuItemSprite> item_;
    Ref<Menu> menu_;
};

// The y axis is flipped against the 960 point window height: 960 - 60 = 900. The two events are
// the tap's "began" and "ended".
TEST_F(TouchDispatchTest, HostPixelsBecomeYUpPoints) {
    tap(10, 60);
    ASSERT_EQ(layer_->events.size(), 2u);
    EXPECT_FLOAT_EQ(layer_->last.x, 10);
    EXPECT_FLOAT_EQ(layer_->last.y, 900);
}

TEST_F(TouchDispatchTest, MenuSwallowsTouchesOnItsItemsOnly) {
    // Host y 710 is 960 - 710 = 250 in points, the centre of the button.
    tap(150, 710);  // on the button
    EXPECT_EQ(clicks_->senders.size(), 1u);
    EXPECT_EQ(clicks_->senders[0], item_.get());
    EXPECT_TRUE(layer_->events.empty());
    tap(400, 100);  // elsewhere: the layer hears it
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(clicks_->senders.size(), 1u);
}

// Ownership of a touch is settled when it lands. Sliding off deselects the button and cancels the
// click, yet the layer still hears neither the move nor the release.
TEST_F(TouchDispatchTest, ItemActivatesOnlyWhenReleasedOnIt) {
    touchDown(150, 710);
    EXPECT_TRUE(item_->isSelected());
    touchMove(400, 100);
    EXPECT_FALSE(item_->isSelected());
    touchUp(400, 100);
    EXPECT_TRUE(clicks_->senders.empty());
    EXPECT_TRUE(layer_->events.empty());  // the touch belonged to the menu all along
}

TEST_F(TouchDispatchTest, DisabledItemsAndDisabledMenusIgnoreTouches) {
    item_->setEnabled(false);
    tap(150, 710);
    EXPECT_TRUE(clicks_->senders.empty());
    EXPECT_EQ(layer_->events.size(), 2u);  // falls through to the layer
    // The item is enabled again before the menu is disabled, so each switch is tested on its own.
    item_->setEnabled(true);
    menu_->setEnabled(false);
    tap(150, 710);
    EXPECT_TRUE(clicks_->senders.empty());
    menu_->setEnabled(true);
    tap(150, 710);
    EXPECT_EQ(clicks_->senders.size(), 1u);
}

TEST_F(TouchDispatchTest, DisablingTouchMidDragEndsDeliveryOfThatTouch) {
    touchDown(10, 10);
    touchMove(20, 20);
    layer_->setTouchEnabled(false);
    touchMove(30, 30);
    // Turning touch back on must not revive the finger already down: its next move and its release
    // stay unheard, which leaves just "began" and "moved". The tap below then brings the count to
    // 2 + 2 = 4.
    layer_->setTouchEnabled(true);
    touchMove(40, 40);
    touchUp(40, 40);
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began", "moved"}));
    tap(50, 50);  // a new touch is heard again
    EXPECT_EQ(layer_->events.size(), 4u);
}

TEST_F(TouchDispatchTest, KeysReachKeypadLayersOfTheRunningScene) {
    EXPECT_TRUE(Director::shared().getKeypadDispatcher().dispatchKey(KeypadDispatcher::Back));
    Director::shared().getKeypadDispatcher().dispatchKey(KeypadDispatcher::Menu);
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"back", "menu"}));
    // The fixture's Ref still holds the layer after removal, so the false result comes from its
    // leaving the scene and not from its destruction.
    layer_->removeFromParent();
    EXPECT_FALSE(Director::shared().getKeypadDispatcher().dispatchKey(KeypadDispatcher::Back));
}

TEST_F(TouchDispatchTest, TwoFingersArriveTogetherAndEndSeparately) {
    // Both fingers go to the dispatcher in one call, as id, x and y in host pixels. The window
    // height is passed along for the flip to y up.
    Director::shared().getTouchDispatcher().touchesBegan({{1, 10, 10}, {2, 20, 20}}, height_);
    touchUp(10, 10, 1);
    touchUp(20, 20, 2);
    EXPECT_EQ(layer_->events, (std::vector<std::string>{"began", "began", "ended", "ended"}));
}

TEST_F(TouchDispatchTest, AFingerLeftDownDoesNotOutliveAFreshStart) {
    touchDown(10, 10);
    // The first finger is deliberately never lifted. If its id were still remembered after the
    // reset, the new layer could miss its "began".
    Director::shared().reset();
    Ref<Scene> scene = Scene::create();
    Ref<RecordingLayer> fresh = RecordingLayer::create();
    fresh->setTouchEnabled(true);
    scene->addChild(fresh);
    Director::shared().runWithScene(scene);
    frame(0);
    tap(10, 10);  // the same finger id again: a new touch, not a duplicate
    EXPECT_EQ(fresh->events, (std::vector<std::string>{"began", "ended"}));
}

}  // namespace
