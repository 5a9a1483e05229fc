/*
 * Builds the daily-bonus board as an overlay and takes it down again. Creation stores the window
 * size and the owner's callback, then setContent reads the rewards from DailyBonus and lays out
 * their boxes: the last one on the board itself, the earlier ones in a strip that scrolls
 * sideways. The ticks show the locked flags as they stood at that moment. The close button starts
 * a shrink whose last step tells the owner and removes the board.
 */
#include "DailyBonusBoard.h"

#include <algorithm>
#include <cstdio>

#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ScrollView.h"

#include "BaseItem.h"
#include "DailyBonus.h"

#include "OverlayLayer.h"

using namespace lb;

// The size must be worked out as in setContent, or the font opened ahead is not the one the labels
// ask for. The characters given cover the labels from Day1 upwards.
void DailyBonusBoard::prepareFonts() {
    Label::prepareFont(kDayFont, kDayFontSize / Director::shared().getContentScaleFactor(), "Day0123456789");
}

DailyBonusBoard* DailyBonusBoard::createWith(Object* t, Callback cb) {
    auto* b = new DailyBonusBoard();
    bool ok = initOverlayLayer(b);
    if (ok) {
        b->winSize = Director::shared().getWinSize();
        b->target = t;
        b->callback = cb;
        // Comes after the fields above because it reads winSize.
        b->setContent();
    }
    return autoreleased(b, ok);
}

void DailyBonusBoard::setContent() {
    background = Sprite::create("DailyBonus/StatusBoard/background.png");
    // Without its picture the board still gets its close button: the menu waits for it.
    if (!background) background = Sprite::create();
    background->setPosition(Point(winSize.width / 2, winSize.height / 2));
    // Taps on the board stay on the board.
    background->setBlocksTouches(true);
    addChild(background);
    const Size bg = background->getContentSize();

    auto* close = MenuItemImage::create("DailyBonus/StatusBoard/cross.png", "DailyBonus/StatusBoard/cross.png",
                                        this, &DailyBonusBoard::destroySelf);
    if (close) {
        close->setPosition(Point(0.85f * bg.width, 0.77f * bg.height));
        Menu* menu = Menu::create({close});
        menu->setPosition(Point(0, 0));
        background->addChild(menu);
    }

    Array* rewards = DailyBonus::dailyLoginBouns()->getBonusItemsList();
    const size_t n = rewards ? rewards->count() : 0;
    ScrollView* strip = nullptr;
    // The first box's centre is 0.01 of the board's width into the strip: the whole row moves in
    // by what it takes for that box to show whole, with a little air, at the strip's first position.
    float lead = 0;
    // The last reward stays out of the strip, so a single reward needs none: with n of 1 the loop
    // below never reaches the branch that uses the null strip.
    if (n >= 2) {
        Sprite* probe = Sprite::create("DailyBonus/StatusBoard/day_box.png");
        float boxWidth = probe ? probe->getContentSize().width : 0;
        // For a board 1000 wide and a box 120 wide: 60 - 10 = 50, plus 7.2 of air, gives 57.2. The
        // first centre then lies at 57.2 + 10 = 67.2, which puts the box's left edge 7.2 into the
        // strip.
        lead = std::max(0.0f, 0.5f * boxWidth - 0.01f * bg.width) + kStripAir * boxWidth;
        strip = ScrollView::create(Size(0.64f * bg.width, 0.5f * bg.height));
        strip->setPosition(Point(0.18f * bg.width, 0.238f * bg.height));
        strip->setDirection(ScrollView::Direction::Horizontal);
        strip->setBounceable(true);
        strip->setContentSize(Size(boxWidth * static_cast<float>(n - 2) + lead, 0.9f * bg.height));
        strip->setContentOffset(Point(0, -0.2f * bg.height), false);
        background->addChild(strip, 1);
    }
    const float factor = Director::shared().getContentScaleFactor();
    for (size_t k = 1; k <= n; ++k) {
        auto* item = rewards->at<BaseItem>(k - 1);
        Sprite* box;
        if (k < n) {
            box = Sprite::create("DailyBonus/StatusBoard/day_box.png");
            if (!box) continue;
            box->setPosition(Point(lead + (0.13f * static_cast<float>(k) - 0.12f) * bg.width, 0.47f * bg.height));
            strip->getContainer()->addChild(box);
        } else {
            box = Sprite::create("DailyBonus/StatusBoard/box_last.png");
            // A box without its picture is skipped; the day numbers of the others follow k and do
            // not shift.
            if (!box) continue;
            box->setPosition(Point(0.5f * bg.width, 0.42f * bg.height));
            background->addChild(box, 0);
        }
        const Size bs = box->getContentSize();
        char text[32];
        std::snprintf(text, sizeof text, "Day%i", static_cast<int>(k));
        Label* day = Label::create(text, kDayFont, kDayFontSize / factor);
        if (day) {
            day->setColor(Color3B(0, 0, 0));
            day->setScale(1.5f);
            day->setPosition(Point(0.5f * bs.width, 0.8f * bs.height));
            box->addChild(day, 1);
        }
        String* grid = item->getGridImageName();
        if (Sprite* picture = grid ? Sprite::create(grid->getString()) : nullptr) {
            picture->setPosition(Point(0.5f * bs.width, 0.39f * bs.height));
            picture->setScale(0.5f);
            box->addChild(picture);
        }
        if (!item->locked) {
            // A badge in the box's corner: the prize it marks stays in sight.
            if (Sprite* tick = Sprite::create("DailyBonus/StatusBoard/tick.png")) {
                tick->setPosition(Point(kTickX * bs.width, kTickY * bs.height));
                if (k == n) tick->setScale(kLastTickScale);
                box->addChild(tick, 1);
            }
        }
    }
}

void DailyBonusBoard::destroySelf(Object*) {
    // Drops a shrink already under way, so a second tap on the cross restarts it instead of
    // queueing a second callback and removal.
    stopAllActions();
    runAction(Sequence::create({Ease::bounceInOut(ScaleTo::create(0.25f, 0)),
                                CallFunc::create(this, &DailyBonusBoard::removeDailyBonusBoard)}));
}

void DailyBonusBoard::removeDailyBonusBoard() {
    // The callback may let go of the board, and so does leaving the parent: this reference keeps
    // it alive to the end of the method. An owner that is already gone is skipped through the weak
    // reference.
    Ref<DailyBonusBoard> keep(this);
    if (Object* t = target.get(); t && callback) (t->*callback)(nullptr);
    removeFromParentAndCleanup(true);
}
