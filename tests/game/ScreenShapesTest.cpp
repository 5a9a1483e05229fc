// Every phone and tablet shape from 9:21 to 3:4: the content scale, what of each background is
// visible, and the bleed pictures that fill a tall screen above and below the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "support/MakeoverFixture.h"

#include "AppDelegate.h"
#include "BaseItem.h"
#include "BaseScene.h"
#include "CharacterSelectionScene.h"
#include "CrossPromoX.h"
#include "DailyBonus.h"
#include "DailyBonusBoard.h"
#include "DailyBonusMessage.h"
#include "DressupScene.h"
#include "ExitDialog.h"
#include "GameManager.h"
#include "HouseIconsBannerLayer.h"
#include "LoadingScene.h"
#include "MainMenuScene.h"
#include "MakeupScene.h"
#include "PlayGameScene.h"
#include "ScreenLayout.h"
#include "SoapScene.h"
#include "VelkoPrivacyPolicyX.h"

using namespace lb;

namespace {

struct Shape {
    const char* name;
    int width, height;
    float scale;                   // art pixels per point
    float visibleW, visibleH;      // the window in art pixels
};

const Shape kShapes[] = {
    {"w1080x2520_9x21", 1080, 2520, 576.0f / 1080, 576, 1344},
    {"w1080x2400_9x20", 1080, 2400, 576.0f / 1080, 576, 1280},
    {"w720x1600_9x20", 720, 1600, 0.8f, 576, 1280},
    {"w1080x2160_9x18", 1080, 2160, 576.0f / 1080, 576, 1152},
    {"w1080x1920_9x16", 1080, 1920, 1024.0f / 1920, 576, 1024},
    {"w540x960_9x16", 540, 960, 1024.0f / 960, 576, 1024},
    {"w800x1280_10x16", 800, 1280, 0.8f, 640, 1024},
    {"w768x1024_3x4", 768, 1024, 1.0f, 768, 1024},
};

// A node's rectangle in window points (its content, through every scale on the way).
Rect worldBox(const Node* n) {
    const Size s = n->getContentSize();
    const Point a = n->convertToWorldSpace(Point(0, 0)), b = n->convertToWorldSpace(Point(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
bool contains(const Rect& outer, const Rect& inner, float slack = 0.5f) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}
std::string describe(const Rect& r) {
    return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") - (" + std::to_string(r.maxX()) +
           ", " + std::to_string(r.maxY()) + ")";
}

// What a child can see or press under a node: buttons, texts and pictures, and the window of
// each scrolled strip (what is scrolled out of it is not on show).
void shownParts(Node* node, std::vector<Node*>& out) {
    for (const auto& c : node->getChildren()) {
        if (!c->isVisible()) continue;
        if (auto* strip = dynamic_cast<ScrollView*>(c.get())) {
            out.push_back(strip);
            continue;
        }
        if (dynamic_cast<MenuItem*>(c.get()) || dynamic_cast<Label*>(c.get()) || dynamic_cast<Sprite*>(c.get()))
            out.push_back(c);
        shownParts(c, out);
    }
}
// The part of a picture that is drawn (not transparent), in the sprite's content space.
Rect drawnPart(const Sprite* sprite) {
    static std::map<std::string, Rect> pixelBoxes;  // per file: left, top, width, height in pixels
    const Texture2D* texture = sprite->getTexture();
    const Size size = sprite->getContentSize();
    if (!texture || texture->getPath().empty()) return Rect(0, 0, size.width, size.height);
    auto found = pixelBoxes.find(texture->getPath());
    if (found == pixelBoxes.end()) {
        Rect box(0, 0, 0, 0);
        if (Ref<Image> image = Image::createWithFile(texture->getPath())) {
            int x0 = image->getWidth(), y0 = image->getHeight(), x1 = -1, y1 = -1;
            for (int y = 0; y < image->getHeight(); ++y)
                for (int x = 0; x < image->getWidth(); ++x)
                    if ((image->pixelAt(x, y) & 0xff) > 8) {
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                    }
            if (x1 >= 0) box = Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        }
        found = pixelBoxes.emplace(texture->getPath(), box).first;
    }
    const Rect& px = found->second;
    const float f = Director::shared().getContentScaleFactor();
    return Rect(px.minX() / f, size.height - px.maxY() / f, px.size.width / f, px.size.height / f);
}

Rect shownBox(Node* n) {
    if (auto* strip = dynamic_cast<ScrollView*>(n)) {
        const Size v = strip->getViewSize();
        const Point a = strip->convertToWorldSpace(Point(0, 0)), b = strip->convertToWorldSpace(Point(v.width, v.height));
        return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    if (auto* sprite = dynamic_cast<Sprite*>(n)) {
        const Rect local = drawnPart(sprite);
        const Point a = n->convertToWorldSpace(local.origin);
        const Point b = n->convertToWorldSpace(Point(local.maxX(), local.maxY()));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    return worldBox(n);
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

TEST(ContentScale, FitsTheMiddle576AcrossOnNarrowScreensAndTheFullHeightOtherwise) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(ScreenLayout::contentScaleFor(Size(s.width, s.height)), s.scale, 1e-5);
        Director::shared().setFrameSize(s.width, s.height);
        Director::shared().setContentScaleFactor(s.scale);
        const Size visible = ScreenLayout::visibleArtSize();
        EXPECT_NEAR(visible.width, s.visibleW, 0.01);
        EXPECT_NEAR(visible.height, s.visibleH, 0.01);
    }
    // 9:16 and wider keep 1024 / height exactly.
    EXPECT_EQ(ScreenLayout::contentScaleFor(Size(720, 1280)), 1024.0f / 1280);
    EXPECT_EQ(ScreenLayout::contentScaleFor(Size(1536, 2048)), 1024.0f / 2048);
    EXPECT_EQ(ScreenLayout::contentScaleFor(Size(0, 0)), 1.0f);
    Director::shared().reset();
}

// A game screen built at one shape.
class ScreenShapes : public lbtest::MakeoverFixture, public ::testing::WithParamInterface<Shape> {
protected:
    ScreenShapes() {
        width_ = static_cast<float>(GetParam().width);
        height_ = static_cast<float>(GetParam().height);
    }

    struct Screen {
        const char* name;
        std::function<Scene*()> make;
        bool leavesBySelf = false;  // moves on to the next screen after a few seconds
    };
    static std::vector<Screen> screens() {
        return {
            {"loading", [] { return CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(MainMenuScene::create()); },
             true},
            {"play-game", [] { return CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameScene(MainMenuScene::create()); }},
            {"main menu", &MainMenuScene::scene},
            {"character selection", &CharacterSelectionScene::scene},
            {"facial", &SoapScene::scene},
            {"makeup", &MakeupScene::scene},
            {"dress-up", &DressupScene::scene},
        };
    }
    // Runs the screen and returns its base layer.
    BaseScene* show(const Screen& screen) {
        Director::shared().runWithScene(screen.make());
        frame();
        Scene* scene = Director::shared().getRunningScene();
        for (const auto& c : scene ? scene->getChildren() : std::vector<Ref<Node>>{})
            if (auto* layer = dynamic_cast<BaseScene*>(c.get())) return layer;
        return nullptr;
    }
    // The background's children drawn behind it (its bleed pictures).
    static std::vector<Sprite*> bleeds(BaseScene* s) {
        std::vector<Sprite*> out;
        for (const auto& c : s->background->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(c.get()); sprite && c->getZOrder() < 0) out.push_back(sprite);
        return out;
    }
};

TEST_P(ScreenShapes, EveryBackgroundShowsItsMiddle576AndBleedFillsTheHeightBeyondIt) {
    const Shape& shape = GetParam();
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        BaseScene* s = show(screen);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->background, nullptr);
        // The background keeps its size (768 x 1024 art pixels), so every fraction-of-background
        // position is the same; what the window shows of it is measured in art pixels here.
        const float W = s->backgroundSize.width, H = s->backgroundSize.height;
        EXPECT_NEAR(W * shape.scale, 768, 0.05);
        EXPECT_NEAR(H * shape.scale, 1024, 0.05);
        const Rect visible = ScreenLayout::visibleRectIn(s->background);
        const float art = 768 / W;
        EXPECT_NEAR(visible.size.width * art, shape.visibleW, 0.05);
        EXPECT_NEAR(visible.size.height * art, shape.visibleH, 0.05);
        EXPECT_LE(visible.minX() * art, 96.01f);
        EXPECT_GE(visible.maxX() * art, 671.99f);

        // From the bottom of the window to its top, the background or a bleed picture is drawn.
        const float slack = 0.01f;
        float below = 0, above = H;
        for (Sprite* b : bleeds(s)) {
            const Rect box = b->boundingBox();
            EXPECT_NEAR(box.size.width, W, slack);
            if (box.maxY() <= slack) below = std::min(below, box.minY());
            if (box.minY() >= H - slack) above = std::max(above, box.maxY());
        }
        EXPECT_LE(below, visible.minY() + slack);
        EXPECT_GE(above, visible.maxY() - slack);
        // A screen that shows the whole background and no more loads no bleed.
        if (shape.visibleH <= 1024) {
            EXPECT_TRUE(bleeds(s).empty());
        }
    }
}

// The sentence of the reward pop-up for an item kind, as the daily bonus words it; the kinds
// with the longest lines.
std::string rewardSentence(const char* kind) {
    return std::string("You have unlocked \n a ") + kind + ". Keep returning each day to unlock \n new cool items";
}
const char* const kRewardKinds[] = {"Purse", "Lipstick", "VeilsFront", "EyeShade", "character"};

// Every part of an overlay, once it has come in, lies inside the window.
void expectWholeOnScreen(Node* overlay, const char* what) {
    const Size win = Director::shared().getWinSize();
    const Rect window(0, 0, win.width, win.height);
    std::vector<Node*> parts;
    shownParts(overlay, parts);
    ASSERT_FALSE(parts.empty()) << what;
    for (Node* part : parts) {
        const Rect box = shownBox(part);
        if (box.size.width <= 0 || box.size.height <= 0) continue;
        std::string name = dynamic_cast<Label*>(part) ? "label \"" + static_cast<Label*>(part)->getString() + "\"" : "a part";
        EXPECT_TRUE(contains(window, box)) << what << ": " << name << " at " << describe(box) << " outside "
                                           << describe(window);
    }
}

TEST_P(ScreenShapes, OverlaysLieWhollyInsideTheWindowOnceIn) {
    // First run: the privacy panel slides down over the main menu.
    Ref<Scene> menuScene = MainMenuScene::scene();
    Director::shared().runWithScene(menuScene);
    frame();
    MainMenuScene* menu = nullptr;
    for (const auto& c : menuScene->getChildren())
        if (auto* m = dynamic_cast<MainMenuScene*>(c.get())) menu = m;
    ASSERT_NE(menu, nullptr);
    advance(3.5);
    ASSERT_NE(menu->privacyPolicyLayer, nullptr);
    expectWholeOnScreen(menu->privacyPolicyLayer, "privacy panel");
    menu->privacyPolicyLayer->okayBtnCallback(nullptr);
    advance(2);

    menu->buttonDailyBonusCallBack();
    advance(1.5);
    DailyBonusBoard* board = nullptr;
    for (const auto& c : menu->getChildren())
        if (auto* b = dynamic_cast<DailyBonusBoard*>(c.get())) board = b;
    ASSERT_NE(board, nullptr);
    expectWholeOnScreen(board, "daily board");
    board->destroySelf(nullptr);
    advance(0.5);

    menu->keyBackClicked();
    advance(1.5);
    ExitDialog* dialog = nullptr;
    for (const auto& c : menu->background->getChildren())
        if (auto* d = dynamic_cast<ExitDialog*>(c.get())) dialog = d;
    ASSERT_NE(dialog, nullptr);
    expectWholeOnScreen(dialog, "exit dialog");

    // The reward pop-up, as the main menu puts it, with the longest sentence of each kind.
    for (const char* kind : kRewardKinds) {
        DailyBonusMessage* message = DailyBonusMessage::createWith(nullptr, rewardSentence(kind), nullptr);
        ASSERT_NE(message, nullptr);
        const Size win = Director::shared().getWinSize();
        message->setIgnoreAnchorPointForPosition(false);
        message->setPosition(Point(win.width / 2, win.height / 2));
        menu->addChild(message, 103);
        frame();
        expectWholeOnScreen(message, kind);
        message->removeFromParent();
    }

    // The locked-item banner, slid up on the character selection.
    Director::shared().replaceScene(CharacterSelectionScene::scene());
    frame();
    auto* selection = running<CharacterSelectionScene>();
    ASSERT_NE(selection, nullptr);
    selection->showPlayDailyBonusMessage();
    advance(1.0);
    ASSERT_NE(selection->playBonusMessage, nullptr);
    expectWholeOnScreen(selection->playBonusMessage, "locked-item banner");
}

// The reward pop-up's three lines stay inside its inner border whatever the reward's kind.
TEST_P(ScreenShapes, RewardLinesStayInsideThePopUpsBorder) {
    for (const char* kind : kRewardKinds) {
        SCOPED_TRACE(kind);
        Ref<DailyBonusMessage> message = DailyBonusMessage::createWith(nullptr, rewardSentence(kind), nullptr);
        ASSERT_NE(message, nullptr);
        Label* lines = nullptr;
        for (const auto& c : message->background->getChildren())
            if (auto* l = dynamic_cast<Label*>(c.get())) lines = l;
        ASSERT_NE(lines, nullptr);
        // The pop-up's picture has its dashed inner border 10 art pixels inside its edge.
        const Rect popUp = worldBox(message->background);
        const float border = 10 / Director::shared().getContentScaleFactor();
        const Rect inner(popUp.minX() + border, popUp.minY() + border, popUp.size.width - 2 * border,
                         popUp.size.height - 2 * border);
        EXPECT_TRUE(contains(inner, worldBox(lines), 0)) << describe(worldBox(lines)) << " in " << describe(inner);
        // Three lines of text, no fewer: the sentence's own breaks are kept.
        EXPECT_GT(worldBox(lines).size.height, 2.5f * lines->getFontSize() * lines->getScaleY());
    }
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect(0, 0, 0, 0);
}
float area(const Rect& r) { return r.size.width * r.size.height; }

// Every button and text of every screen, once it has settled, lies inside the window: the
// settings drop-down open too, the "next" arrow at the far end of its nudge.
TEST_P(ScreenShapes, EveryButtonAndTextOfEveryScreenLiesInsideTheWindow) {
    SettingsStore::shared().setBoolForKey("VelkoPrivacyPolicy", true);
    const Size win = Director::shared().getWinSize();
    const Rect window(0, 0, win.width, win.height);
    auto check = [&](const char* what, int atLeast) {
        Scene* scene = Director::shared().getRunningScene();
        ASSERT_NE(scene, nullptr);
        std::vector<Node*> parts;
        shownParts(scene, parts);
        int checked = 0;
        for (Node* part : parts) {
            if (!dynamic_cast<MenuItem*>(part) && !dynamic_cast<Label*>(part)) continue;
            ++checked;
            const Rect box = shownBox(part);
            std::string name = dynamic_cast<Label*>(part) ? "label \"" + static_cast<Label*>(part)->getString() + "\""
                                                          : "button";
            EXPECT_TRUE(contains(window, box)) << what << ": " << name << " at " << describe(box);
        }
        EXPECT_GE(checked, atLeast) << what;
    };
    for (const Screen& screen : screens()) {
        Ref<BaseScene> s = show(screen);
        ASSERT_NE(s, nullptr) << screen.name;
        // Everything has come in after a few seconds; the splash leaves by itself before that.
        advance(screen.leavesBySelf ? 1.0 : 6.0);
        ASSERT_EQ(Director::shared().getRunningScene(), s->getParent()) << screen.name;
        if (s->navButton) s->navButton->setVisible(true);
        advance(1.0);  // the arrow at the right end of its nudge
        check(screen.name, screen.leavesBySelf ? 0 : 2);  // the splash has nothing to press
        if (s->settingsButton) {
            s->onMenuButtonClicked();
            advance(0.5);
            check((std::string(screen.name) + " with the drop-down open").c_str(), 6);
        }
    }
}

// Three rewards earned: the board marks Day1 to Day3 and the never-locked third girl (Day35).
TEST_P(ScreenShapes, BoardTicksAreCornerBadgesBesideThePrizeAndDayOneShowsWhole) {
    DailyBonus::resetForTesting();
    SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_UnlockIndex", "3");
    DailyBonus* bonus = DailyBonus::dailyLoginBouns();
    for (const auto& item : *AppDelegate::dailyBonusRewardItems()) bonus->addBonusItem(static_cast<BaseItem*>(item.get()));
    Ref<DailyBonusBoard> board = DailyBonusBoard::create();
    ScrollView* strip = nullptr;
    for (const auto& c : board->background->getChildren())
        if (auto* sv = dynamic_cast<ScrollView*>(c.get())) strip = sv;
    ASSERT_NE(strip, nullptr);

    std::vector<Node*> boxes;
    for (const auto& c : strip->getContainer()->getChildren()) boxes.push_back(c);
    for (const auto& c : board->background->getChildren())
        if (dynamic_cast<Sprite*>(c.get()) && c->getChildrenCount() >= 2) boxes.push_back(c);  // the last box
    int ticks = 0;
    for (Node* box : boxes) {
        std::string day;
        Sprite* prize = nullptr;
        Sprite* tick = nullptr;
        for (const auto& c : box->getChildren()) {
            if (auto* l = dynamic_cast<Label*>(c.get())) day = l->getString();
            auto* sprite = dynamic_cast<Sprite*>(c.get());
            if (!sprite || !sprite->getTexture()) continue;
            if (sprite->getTexture()->getPath().find("tick.png") != std::string::npos) tick = sprite;
            else prize = sprite;
        }
        SCOPED_TRACE(day);
        if (day == "Day1") {
            // At the strip's first position the first box shows whole inside the strip's window.
            EXPECT_TRUE(contains(shownBox(strip), shownBox(box), 0))
                << describe(shownBox(box)) << " in " << describe(shownBox(strip));
        }
        if (!tick) continue;
        ++ticks;
        ASSERT_NE(prize, nullptr);
        const Rect b = shownBox(box), t = shownBox(tick), p = shownBox(prize);
        // A badge: small beside the box, its centre in the box's lower right quarter...
        EXPECT_LT(area(t), 0.12f * area(b));
        EXPECT_GT(t.minX() + t.size.width / 2, b.minX() + b.size.width / 2);
        EXPECT_LT(t.minY() + t.size.height / 2, b.minY() + b.size.height / 2);
        // ...that leaves the prize in sight: at most a corner of it under the badge.
        EXPECT_LT(area(intersection(t, p)), 0.1f * area(p));
    }
    EXPECT_EQ(ticks, 4);
    DailyBonus::resetForTesting();
}

// The see-through window of a frame picture (upright), in window points: from the middle of what
// is drawn, out to the border on each side.
Rect frameWindow(Sprite* frame) {
    Ref<Image> image = Image::createWithFile(frame->getTexture()->getPath());
    if (!image) return Rect();
    auto opaque = [&](int x, int y) { return (image->pixelAt(x, y) & 0xff) > 8; };
    const Rect drawn = drawnPart(frame);  // content space, y up
    const float f = Director::shared().getContentScaleFactor();
    const int h = image->getHeight();
    const int cx = static_cast<int>((drawn.minX() + drawn.size.width / 2) * f);
    const int cy = h - 1 - static_cast<int>((drawn.minY() + drawn.size.height / 2) * f);
    int left = cx, right = cx, top = cy, bottom = cy;
    while (left > 0 && !opaque(left - 1, cy)) --left;
    while (right < image->getWidth() - 1 && !opaque(right + 1, cy)) ++right;
    while (top > 0 && !opaque(cx, top - 1)) --top;
    while (bottom < h - 1 && !opaque(cx, bottom + 1)) ++bottom;
    const Point a = frame->convertToWorldSpace(Point(left / f, (h - bottom - 1) / f));
    const Point b = frame->convertToWorldSpace(Point((right + 1) / f, (h - top) / f));
    return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}
// A node's rectangle in window points whatever its turn: the box around its four corners.
Rect turnedBox(const Node* n) {
    const Size s = n->getContentSize();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point& c : {Point(0, 0), Point(s.width, 0), Point(0, s.height), Point(s.width, s.height)}) {
        const Point w = n->convertToWorldSpace(c);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
Rect unite(const Rect& a, const Rect& b) {
    if (a.size.width <= 0) return b;
    const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return Rect(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

// The photo a parent shares: the bride, in whatever she has worn, stands wholly inside the frame's
// window; the frame lies inside the window, below the icons banner; the Share, Replay and Next
// buttons, all the way through their swing, cover neither her nor the frame.
TEST_P(ScreenShapes, TheFinalPhotoFramesTheWholeBrideBetweenTheBannerAndTheButtons) {
    for (lb::Array* items : catalogue())
        for (size_t i = 0; i < items->count(); ++i) items->at<BaseItem>(i)->locked = false;
    GameManager::sharedGameManager()->showIconsBanner = true;  // as the character selection left it
    DressupScene* s = start<DressupScene>(&DressupScene::scene);
    ASSERT_NE(s, nullptr);
    // The bride's reach: every item of every category worn in turn.
    Rect bride;
    int worn = 0;
    auto wearing = [&] {
        for (Sprite* part : {s->girl.get(), s->dressSprite.get(), s->hairSprite.get(), s->eyeMakeup.get(),
                             s->purseSprite.get(), s->shoesSprite.get(), s->veilFront.get(), s->veilBack.get()})
            if (part && part->isVisible()) bride = unite(bride, shownBox(part));
    };
    using Category = void (DressupScene::*)(Object*);
    for (Category category : {&DressupScene::onButtonDressClick, &DressupScene::onButtonBagClick,
                              &DressupScene::onButtonHairClick, &DressupScene::onButtonShoeClick,
                              &DressupScene::onButtobVeilClick}) {
        (s->*category)(nullptr);
        for (size_t i = 0; i < s->itemButtons->count(); ++i) {
            tapGridButton(s, i);
            wearing();
            ++worn;
        }
    }
    EXPECT_EQ(worn, 10 + 9 + 9 + 9 + 9);
    s->nextBtnPressed();
    advance(5.5);  // the frame has spun in, the buttons have grown

    ASSERT_NE(s->photoFrame, nullptr);
    const Size win = Director::shared().getWinSize();
    const Rect frame = shownBox(s->photoFrame), window = frameWindow(s->photoFrame);
    EXPECT_TRUE(contains(Rect(0, 0, win.width, win.height), frame, 0)) << describe(frame);
    EXPECT_TRUE(contains(window, bride, 0)) << "bride " << describe(bride) << " in the frame's window " << describe(window);
    int banners = 0;
    for (const auto& c : s->getChildren()) {
        auto* banner = dynamic_cast<HouseIconsBannerLayer*>(c.get());
        if (!banner) continue;
        ++banners;
        EXPECT_LE(frame.maxY(), worldBox(banner).minY()) << "the frame reaches under the icons banner";
    }
    EXPECT_EQ(banners, 1);

    std::vector<MenuItem*> buttons;
    for (const auto& c : s->background->getChildren())
        if (c->getZOrder() == 44)
            for (const auto& item : c->getChildren())
                if (auto* b = dynamic_cast<MenuItem*>(item.get())) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 3u);
    for (int step = 0; step < 20; ++step) {  // the swing lasts four seconds
        for (MenuItem* b : buttons) {
            const Rect box = turnedBox(b);
            EXPECT_EQ(area(intersection(box, frame)), 0) << "a button at " << describe(box) << " over the frame " << describe(frame);
            EXPECT_EQ(area(intersection(box, bride)), 0) << "a button at " << describe(box) << " over the bride";
            EXPECT_TRUE(contains(Rect(0, 0, win.width, win.height), box)) << describe(box);
        }
        advance(0.2);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes), shapeName);

}  // namespace
