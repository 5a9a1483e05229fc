/*
 * Lays out a scrolling column of item buttons and turns a tap back into the catalogue item. A
 * scene attaches the scroll view, lets populate fill it and on a tap calls pickedItem, which uses
 * the button's place in the buttons array as the index into items, so both arrays must keep the
 * same order. Before another category is shown, clear drops the old buttons and menu. The
 * functions keep no state between calls: arrays, menu and scroll view come from the caller.
 */
#include "ItemGrid.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/IntervalActions.h"

#include "BaseScene.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"

using namespace lb;

ScrollView* ItemGrid::attachScrollView(Sprite* gridFrame) {
    const Size frame = gridFrame->getContentSize();
    ScrollView* view = ScrollView::create(Size(frame.width, 0.9f * frame.height));
    view->setPosition(Point(0, GameManager::getHeightAdjustedPoint(50)));
    view->setDirection(ScrollView::Direction::Vertical);
    view->setBounceable(true);
    gridFrame->addChild(view, 200);
    return view;
}

Menu* ItemGrid::populate(ScrollView* scrollView, Sprite* gridFrame, Array* items, Array* buttons,
                         const char* kindLabel, const Layout& layout, const ButtonFactory& makeButton,
                         const PictureScale& pictureScale) {
    const Size frame = gridFrame->getContentSize();
    const int x = static_cast<int>(0.5f * frame.width);
    int y = static_cast<int>(layout.firstY * frame.height);
    scrollView->setContentSize(Size(frame.width, layout.contentHeight * frame.height));
    for (size_t i = 0; items && i < items->count(); ++i) {
        BaseItem* item = items->at<BaseItem>(i);
        MenuItemImage* button = makeButton();
        if (!button) continue;
        button->setPosition(Point(static_cast<float>(x), static_cast<float>(y)));
        buttons->addObject(button);
        const Size b = button->getContentSize();
        if (Sprite* picture = Sprite::create(item->getGridImageName()->getString())) {
            picture->setPosition(Point(b.width / 2, b.height / 2));
            picture->setScale(pictureScale(item));
            button->addChild(picture);
        }
        if (Sprite* rack = Sprite::create("3_MakeupScene/GRid/Rack.png")) {
            rack->setPosition(Point(0.5f * b.width, 0.05f * b.height));
            button->addChild(rack);
        }
        // Only an item of kind kindLabel moves y down, by 1.35 button heights: from 900 with a
        // button 100 high the next centre is 765. After an item of another kind or none, the next
        // button gets the same y.
        if (item->kind && item->kind->getString() == kindLabel)
            y = static_cast<int>(static_cast<float>(y) - 1.35f * b.height);
        if (item->locked) {
            if (Sprite* lock = Sprite::create("Game UI/lock.png")) {
                lock->setPosition(Point(0.5f * b.width, 0.2f * lock->getContentSize().height));
                lock->setScale(1.0f);
                button->addChild(lock);
            }
        }
    }
    Menu* menu = Menu::createWithArray(buttons);
    menu->setPosition(Point(0, 0));
    scrollView->addChild(menu);
    scrollView->setContentOffset(Point(0, scrollView->minContainerOffset().y), false);
    menu->setPosition(Point(0, GameManager::getWidthAdjustedPoint(1500)));
    menu->runAction(MoveTo::create(1.3f, Point(0, 0)));
    return menu;
}

bool ItemGrid::isNumberedName(const String* name, const char* prefix, int first, int last) {
    return name && isNumberedName(name->getCString(), prefix, first, last);
}

// By itself strtol would accept leading spaces, signs and zeros, hence the test of the first
// digit. With prefix "blush_" and range 1 to 9, "blush_5" passes, while "blush_05", "blush_5a" and
// "blush_12" fail.
bool ItemGrid::isNumberedName(const char* name, const char* prefix, int first, int last) {
    if (!name) return false;
    const size_t n = std::strlen(prefix);
    if (std::strncmp(name, prefix, n) != 0) return false;
    const char* digits = name + n;
    if (*digits < '1' || *digits > '9') return false;  // no sign, no leading zero
    char* end = nullptr;
    const long number = std::strtol(digits, &end, 10);
    return *end == '\0' && number >= first && number <= last;
}

long ItemGrid::pickedIndex(Array* buttons, Object* sender, ScrollView* scrollView) {
    if (!buttons || !sender) return -1;
    const long i = buttons->indexOfObject(sender);
    if (i < 0) return -1;
    if (!scrollView || !scrollView->isNodeVisible(buttons->at<Node>(static_cast<size_t>(i)))) return -1;
    return i;
}

// The lock stops only items that isBonus accepts; a locked item of another sort is still returned.
// isBonus is called unchecked, so it must not be null.
BaseItem* ItemGrid::pickedItem(const Source& grid, Object* sender, BonusTest isBonus) {
    const long i = pickedIndex(grid.buttons, sender, grid.scrollView);
    if (i < 0 || !grid.items || static_cast<size_t>(i) >= grid.items->count()) return nullptr;
    BaseItem* item = grid.items->at<BaseItem>(static_cast<size_t>(i));
    const bool bonus = isBonus(item);
    if (bonus && item->locked) {
        if (grid.scene) grid.scene->showPlayDailyBonusMessage();
        return nullptr;
    }
    if (bonus) GoogleAnalyticsX::GA_sendEvent("Daily Bonus", "Used", item->imageName ? item->imageName->getCString() : "");
    // pickInto reads the kind of the returned item without a check, so an item with no kind must
    // not get through.
    return item->kind ? item : nullptr;
}

// buttons refers to the caller's own Ref and ends up null, so a new array is needed before
// populate, which appends without a check.
void ItemGrid::clear(Ref<Array>& buttons, Menu* menu) {
    if (buttons) buttons->removeAllObjects();
    buttons.reset();
    if (menu) {
        menu->removeAllChildren();
        menu->removeFromParent();
    }
}
