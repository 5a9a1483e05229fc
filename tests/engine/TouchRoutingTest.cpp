/*
 * Checks that a tap goes to the topmost control actually drawn under it, across many arrangements
 * of overlapping buttons, panels, groups and scroll views. A table row builds its arrangement
 * through Builder inside a scene that is already running, then one tap is sent at a fixed point.
 * Buttons and layers write their names into a shared Answers, and the joined names are compared
 * with the row's expected text. A separate set of tests covers several fingers, and layers that
 * share a touch with a menu.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

// Every case taps this window point (y up); the host sends it top-left.
const Point kTap(200, 500);

// Writes down who answered a tap: buttons by name, the bottom layer as "layer".
struct Answers {
    std::vector<std::string> names;
    // Names are joined by single spaces in the order they answered. No answer gives an empty
    // string, which is what a row expects when a panel swallows the tap.
    std::string joined() const {
        std::string s;
        for (const auto& n : names) s += (s.empty() ? "" : " ") + n;
        return s;
    }
};

class ListeningLayer : public Layer {
public:
    static ListeningLayer* create(Answers* answers) {
        auto* l = new ListeningLayer();
        l->answers = answers;
        return autoreleased(l, l->init());
    }
    void touchesBegan(const std::vector<Touch*>& touches) override {
        for (size_t i = 0; i < touches.size(); ++i) answers->names.push_back("layer");
    }
    // Ends are counted apart from the names, so a layer adds one "layer" per touch and the joined
    // text stays short.
    void touchesEnded(const std::vector<Touch*>& touches) override { ended += static_cast<int>(touches.size()); }
    Answers* answers = nullptr;
    int ended = 0;
};

// Builds one arrangement of overlapping controls in a running scene.
struct Builder {
    Node* scene;
    Answers* answers;
    std::map<std::string, MenuItem*>* buttons;

    // A menu (added to `parent` at z) holding one 100 x 100 button centred on the tap point.
    MenuItem* button(const std::string& name, Node* parent, int z = 0) const {
        auto* face = Node::create();
        face->setContentSize(Size(100, 100));
        MenuItemSprite* item = MenuItemSprite::create(face, nullptr);
        // The handler captures the Answers pointer and a copy of the name, not the Builder. The
        // Builder passed to a row is a temporary that is gone before the tap arrives.
        Answers* a = answers;
        item->setHandler([a, name](Object*) { a->names.push_back(name); });
        (*buttons)[name] = item;
        Menu* menu = Menu::create({item});
        menu->setPosition(Point(0, 0));
        // The menu has to hang in its parent before the conversion below, because the conversion
        // depends on where the ancestors put the menu.
        parent->addChild(menu, z);
        // The item sits in the menu's space, wherever the parent puts the menu.
        item->setPosition(menu->convertToNodeSpace(kTap));
        return item;
    }
    // The cast holds because button() puts each item directly into a Menu.
    Menu* menuOf(MenuItem* item) const { return static_cast<Menu*>(item->getParent()); }
    // A plain node covering the window (a parent for what a case puts in it).
    Node* group(Node* parent, int z) const {
        Node* n = Node::create();
        n->setContentSize(Director::shared().getWinSize());
        parent->addChild(n, z);
        return n;
    }
    // A 300 x 300 panel that blocks touches, centred on `centre`.
    Node* panel(Node* parent, int z, const Point& centre = kTap) const {
        Node* n = Node::create();
        n->setContentSize(Size(300, 300));
        n->setAnchorPoint(Point(0.5f, 0.5f));
        n->setPosition(centre);
        // This flag is what sets a panel apart from a group. Around the tap point the panel covers
        // x 50..350 and y 350..650.
        n->setBlocksTouches(true);
        parent->addChild(n, z);
        return n;
    }
};

// The `answered` text does two jobs: it is the expected joined answer and the key used to look up
// the expected button. For "layer" and the empty string no button exists, so the lookup then
// expects null.
struct RoutingCase {
    const char* name;
    std::function<void(const Builder&)> build;
    const char* answered;  // who heard the tap, in order
};

// Lets GoogleTest print a row by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const RoutingCase& c) { return os << c.name; }

// Rows that add a "bottom" button tell two outcomes apart: a tap let through reaches "bottom",
// while a swallowed one gives an empty answer. Where z is equal, the order of the calls in a row
// matters.
const RoutingCase kCases[] = {
    {"LaterSiblingIsOnTop",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         b.button("top", b.scene);
     },
     "top"},
    {"HigherZBeatsLaterAddition",
     [](const Builder& b) {
         b.button("top", b.scene, 2);
         b.button("bottom", b.scene, 1);
     },
     "top"},
    {"ParentsZDecidesNotTheChilds",
     [](const Builder& b) {
         // The child's z of 50 counts only among its siblings inside its own group. Between the
         // groups, 1 beats 0.
         b.button("top", b.group(b.scene, 1), 0);
         b.button("bottom", b.group(b.scene, 0), 50);
     },
     "top"},
    {"ZOrderChangedAfterRegistration",
     [](const Builder& b) {
         MenuItem* sunk = b.button("was-top", b.scene);
         b.button("now-top", b.scene, 0);
         // Both menus start at z 0 with this one beneath. Its z changes after it was added, so an
         // order fixed at registration would not be enough to pass every row like this.
         b.menuOf(sunk)->setZOrder(-1);
     },
     "now-top"},
    {"HiddenItemLetsTheTapThrough",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         b.button("top", b.scene)->setVisible(false);
     },
     "bottom"},
    {"HiddenAncestorLetsTheTapThrough",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         Node* g = b.group(b.scene, 1);
         b.button("top", g);
         g->setVisible(false);
     },
     "bottom"},
    {"DisabledItemLetsTheTapThrough",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         b.button("top", b.scene)->setEnabled(false);
     },
     "bottom"},
    {"DisabledMenuLetsTheTapThrough",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         b.menuOf(b.button("top", b.scene))->setEnabled(false);
     },
     "bottom"},
    {"TransparentItemLetsTheTapThrough",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         b.button("top", b.scene)->setOpacity(0);
     },
     "bottom"},
    {"TransparencyCascadesFromTheMenu",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         b.menuOf(b.button("top", b.scene))->setOpacity(0);
     },
     "bottom"},
    {"TransparencyCascadesThroughAGroup",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         Node* g = b.group(b.scene, 1);
         // Cascading is switched on by hand here. Without it the group's zero opacity would not
         // reach the button, which is what the next row shows.
         g->setCascadeOpacityEnabled(true);
         g->setOpacity(0);
         b.button("top", g);
     },
     "bottom"},
    {"ParentThatDoesNotCascadeLeavesTheButtonDrawn",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         Node* g = b.group(b.scene, 1);
         g->setOpacity(0);
         b.button("top", g);
     },
     "top"},
    {"ItemScaledToNothingIsNotThere",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         // A zero scale leaves the button no area for the tap to hit.
         b.button("top", b.scene)->setScale(0);
     },
     "bottom"},
    {"BlockingPanelKeepsTheTapFromBeneath",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         // The empty answer also proves that the scene's bottom layer is shut out, not just the
         // button.
         b.panel(b.scene, 1);
     },
     ""},
    {"ButtonOnABlockingPanelAnswers",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         b.button("on-panel", b.panel(b.scene, 1));
     },
     "on-panel"},
    {"ChildBelowZeroIsBeneathItsBlockingParent",
     [](const Builder& b) { b.button("under-panel", b.panel(b.scene, 1), -1); },
     ""},
    {"PanelDrawnBeneathTheButtonDoesNotBlockIt",
     [](const Builder& b) {
         b.panel(b.scene, 0);
         b.button("top", b.scene, 1);
     },
     "top"},
    {"HiddenPanelDoesNotBlock",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         b.panel(b.scene, 1)->setVisible(false);
     },
     "bottom"},
    {"TransparentPanelDoesNotBlock",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         b.panel(b.scene, 1)->setOpacity(0);
     },
     "bottom"},
    {"PanelBesideTheTapDoesNotBlock",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         // Shifted by 250, the panel starts at x 450 - 150 = 300, to the right of the tap at 200.
         b.panel(b.scene, 1, Point(kTap.x + 250, kTap.y));
     },
     "bottom"},
    {"ItemScrolledOutOfSightIsNotThere",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         // The view covers the window's top; the item under the tap lies in its content,
         // clipped away.
         ScrollView* view = ScrollView::create(Size(540, 200));
         // The view spans y 760..960, so the tap at y 500 is outside it even though the button
         // itself lies there.
         view->setPosition(Point(0, 760));
         view->setContentSize(Size(540, 2000));
         b.scene->addChild(view, 1);
         b.button("clipped", view->getContainer());
     },
     "bottom"},
    {"ItemInSightInsideAScrollViewAnswers",
     [](const Builder& b) {
         b.button("bottom", b.scene);
         ScrollView* view = ScrollView::create(Size(540, 400));
         // This view spans y 300..700 and therefore contains the tap at y 500.
         view->setPosition(Point(0, 300));
         view->setContentSize(Size(540, 2000));
         b.scene->addChild(view, 1);
         b.button("scrolled", view->getContainer());
     },
     "scrolled"},
    {"NothingThereReachesTheLayer", [](const Builder&) {}, "layer"},
    {"LayerDrawnOverAPanelStillHears",
     [](const Builder& b) {
         b.panel(b.scene, 1);
         // Both layers write the same name, so a single "layer" shows that the upper one heard the
         // tap and the panel kept it from the lower one.
         ListeningLayer* over = ListeningLayer::create(b.answers);
         over->setTouchEnabled(true);
         b.scene->addChild(over, 2);
     },
     "layer"},
};

class TouchRoutingFixture : public lbtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        // The layer beneath everything hears what no control took.
        ListeningLayer* bottom = ListeningLayer::create(&answers_);
        bottom->setTouchEnabled(true);
        // At z -100 the layer stays beneath whatever the rows add, the lowest of which is at z -1.
        scene_->addChild(bottom, -100);
        Director::shared().runWithScene(scene_);
        frame(0);
    }
    Builder builder() { return Builder{scene_.get(), &answers_, &buttons_}; }
    Ref<Scene> scene_;
    Answers answers_;
    // Plain pointers; the running scene keeps the items alive through their menus.
    std::map<std::string, MenuItem*> buttons_;
};

class TouchRoutingTest : public TouchRoutingFixture, public ::testing::WithParamInterface<RoutingCase> {};

// The query and the tap must agree: menuItemAt takes the point with y up, while tap takes host
// pixels, here 960 - 500 = 460.
TEST_P(TouchRoutingTest, TapGoesToTheTopmostControlDrawnThere) {
    // Built in the running scene, so controls register in the order they are added.
    GetParam().build(builder());
    frame(0);
    // Asked beforehand, the dispatcher names the button the tap will press.
    auto named = buttons_.find(GetParam().answered);
    EXPECT_EQ(Director::shared().getTouchDispatcher().menuItemAt(kTap),
              named == buttons_.end() ? nullptr : named->second);
    tap(kTap.x, height_ - kTap.y);
    EXPECT_EQ(answers_.joined(), GetParam().answered);
}

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Overlaps, TouchRoutingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

// Not parameterised, so these tests run once each instead of once per row.
class TouchRoutingFingersTest : public TouchRoutingFixture {};

TEST_F(TouchRoutingFingersTest, FingersLandingTogetherGoEachToWhatIsUnderThem) {
    Builder b = builder();
    b.button("button", scene_);
    frame(0);
    auto& d = Director::shared().getTouchDispatcher();
    // Both fingers land in one call and must be split between targets. The layer answers at the
    // landing and the button at the release, hence "layer button".
    d.touchesBegan({{1, kTap.x, height_ - kTap.y}, {2, 10, 10}}, height_);
    d.touchesEnded({{1, kTap.x, height_ - kTap.y}, {2, 10, 10}}, height_);
    // The layer hears only the finger that missed the button; the button answers the other.
    EXPECT_EQ(answers_.joined(), "layer button");
}

TEST_F(TouchRoutingFingersTest, ATouchHeardByALayerAboveASwallowingMenuEndsThereToo) {
    // A layer drawn over a menu hears the touch that the menu below claims and swallows; it must
    // also hear that touch end.
    Builder b = builder();
    b.button("button", scene_, 0);
    ListeningLayer* over = ListeningLayer::create(&answers_);
    over->setTouchEnabled(true);
    scene_->addChild(over, 1);
    frame(0);
    tap(kTap.x, height_ - kTap.y);
    // The upper layer answers when the finger lands and the button when it lifts. A second "layer"
    // would mean that the menu had failed to swallow the touch before the bottom layer.
    EXPECT_EQ(answers_.joined(), "layer button");
    EXPECT_EQ(over->ended, 1);
}

TEST_F(TouchRoutingFingersTest, ASecondFingerOnAPressedMenuPressesNothingAndNothingBeneath) {
    Builder b = builder();
    b.button("bottom", scene_, 0);
    b.button("top", scene_, 1);
    frame(0);
    const Point at(kTap.x, height_ - kTap.y);
    touchDown(at.x, at.y, 1);
    // At x 210 the second finger is still inside the button, which spans x 150..250. Lifting it
    // must not fire the click that belongs to the first finger.
    touchDown(at.x + 10, at.y, 2);  // the same button, already pressed by the first finger
    touchUp(at.x + 10, at.y, 2);
    EXPECT_EQ(answers_.joined(), "") << "the second finger neither presses it nor reaches beneath";
    touchUp(at.x, at.y, 1);
    EXPECT_EQ(answers_.joined(), "top");
}

}  // namespace
