#pragma once

#include <initializer_list>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Touch.h"

namespace lb {

class Array;

// Holds menu items and gives them single touches, swallowing the touches that land on an item
// the child can see (visible, enabled, not fully transparent) so nothing drawn beneath hears them. A menu covers the window and sits at its centre, like a layer; items
// are placed in its space.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(Array* items);
    bool init() override;

    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;

    // Switches the whole menu off (touches ignored) and on.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Drops the touch being tracked without activating anything (a scroll view that starts
    // dragging calls this).
    void cancelTracking();
    MenuItem* getSelectedItem() const { return selectedItem_; }
    // The item a touch beginning at the window point would press: the topmost visible,
    // enabled, not fully transparent one there, while the menu is on and shown. Null otherwise.
    MenuItem* itemAt(const Point& windowPoint) const;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

    // Lays the items out in a column or a row, centred.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontallyWithPadding(float padding);

protected:
    Menu() = default;
    MenuItem* itemForTouch(Touch* touch) const { return itemAt(touch->getLocation()); }
    bool enabled_ = true;
    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    TouchOwner tracked_;  // the finger that pressed selectedItem_
};

}  // namespace lb
