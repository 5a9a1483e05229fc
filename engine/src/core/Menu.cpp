/*
 * Tracks one finger at a time over a layer of pressable children. touchBegan picks the item under
 * the finger, touchMoved shifts the pressed look as the finger slides, and touchEnded activates
 * the item still selected. They share selectedItem_, tracking_ and tracked_, which cancelTracking
 * resets together.
 */
#include "engine/Menu.h"

#include "engine/Array.h"
#include "engine/Director.h"

namespace lb {

Menu* Menu::create() {
    auto* m = new Menu();
    return autoreleased(m, m->init());
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* m = create();
    if (!m) return nullptr;
    for (MenuItem* item : items)
        if (item) m->addChild(item);
    return m;
}

Menu* Menu::createWithArray(Array* items) {
    Menu* m = create();
    // A null array gives an empty menu, and elements that are not menu items are skipped.
    if (!m || !items) return m;
    for (const auto& o : *items)
        if (auto* item = dynamic_cast<MenuItem*>(o.get())) m->addChild(item);
    return m;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    Size win = Director::shared().getWinSize();
    setPosition(Point(win.width / 2, win.height / 2));
    setCascadeOpacityEnabled(true);
    touchMode_ = TouchMode::OneByOne;
    touchPriority_ = TouchDispatcher::kMenuPriority;
    swallowsTouches_ = true;
    setTouchEnabled(true);
    return true;
}

void Menu::addChild(Node* child, int zOrder, int tag) {
    // A menu holds menu items only; other nodes are decoration and are drawn but never touched.
    Node::addChild(child, zOrder, tag);
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling in mid-press drops the press, so the item loses its pressed look and lifting the
    // finger activates nothing.
    if (!enabled) cancelTracking();
}

void Menu::cancelTracking() {
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    tracking_ = false;
    tracked_.letGo();
}

MenuItem* Menu::itemAt(const Point& location) const {
    // This covers the menu and its ancestors, so the loop need only test each item's own flag.
    if (!enabled_ || !isVisibleInTree()) return nullptr;
    const auto& kids = getChildren();
    // Topmost first; an item the child cannot see (hidden, fully transparent, scaled to
    // nothing) or that is switched off never answers.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->opacityAsDrawn() == 0) continue;
        if (item->containsWorldPoint(location)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    // Another finger on a button while one is already pressed is kept from what lies beneath
    // the button, but presses nothing.
    if (tracking_) return true;
    selectedItem_ = item;
    tracking_ = true;
    tracked_.take(touch);
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_ || !tracked_.owns(touch)) return;
    MenuItem* item = enabled_ ? itemForTouch(touch) : nullptr;
    // Sliding off every item leaves selectedItem_ null while tracking_ stays set, so sliding back
    // onto an item presses it again.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_ || !tracked_.owns(touch)) return;
    // The press is cleared before activate(), whose handler may call back into the menu; the local
    // Ref keeps the item alive until the end.
    tracking_ = false;
    tracked_.letGo();
    Ref<MenuItem> item = selectedItem_;
    selectedItem_ = nullptr;
    if (item) {
        item->unselected();
        if (enabled_) item->activate();
    }
}

void Menu::touchCancelled(Touch* touch) {
    if (tracked_.owns(touch)) cancelTracking();
}

void Menu::onExit() {
    cancelTracking();
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& kids = getChildren();
    // Starting at -padding cancels the one padding too many. Two items 40 high with padding 10
    // give -10 + 50 + 50 = 90, and their positions come out as 25 and -25. Positions are taken as
    // item centres, so the anchor must be in the middle.
    float height = -padding;
    for (const auto& c : kids) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (const auto& c : kids) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Point(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& kids = getChildren();
    float width = -padding;
    for (const auto& c : kids) width += c->getContentSize().width * c->getScaleX() + padding;
    // Widths 100 and 60 with padding 20 give a row of 180, so x starts at -90 and the items land
    // at -40 and 60.
    float x = -width / 2;
    for (const auto& c : kids) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Point(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace lb
