#pragma once

#include <functional>

#include "engine/Array.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

#include "BaseItem.h"

class BaseScene;

// The vertical item grid of the makeup and dress-up scenes: a scroll view inside a transparent
// frame, holding one column of "transparent box" buttons, each with the item's grid picture, a
// rack under it and a lock mark on locked items.
class ItemGrid {
public:
    // How one scene lays its column out, in multiples of the frame's height.
    struct Layout {
        float firstY;         // centre of the first button
        float contentHeight;  // height of the scrolled content
    };
    // Makes a button calling the scene's handler for the current category.
    using ButtonFactory = std::function<lb::MenuItemImage*()>;
    // Scale of the grid picture of one item inside its button.
    using PictureScale = std::function<float(BaseItem*)>;

    // The scroll view of a grid frame: as wide as the frame and 0.9 of its height, a little
    // above the frame's bottom edge, vertical, bouncing; added to the frame at z-order 200.
    static lb::ScrollView* attachScrollView(lb::Sprite* gridFrame);

    // Fills the scroll view with one button per item (appended to `buttons`) and returns the
    // new menu of them, added to the scroll view's container. The top of the list shows; the
    // menu drops in from above over 1.3 s.
    static lb::Menu* populate(lb::ScrollView* scrollView, lb::Sprite* gridFrame, lb::Array* items,
                              lb::Array* buttons, const char* kindLabel, const Layout& layout,
                              const ButtonFactory& makeButton, const PictureScale& pictureScale);

    // Whether `name` is prefix followed by a number from first to last ("blush_5").
    static bool isNumberedName(const lb::String* name, const char* prefix, int first, int last);
    // The same test on a C string (null is never a match).
    static bool isNumberedName(const char* name, const char* prefix, int first, int last);

    // Index of the tapped button in `buttons`, or -1 when it is not there or is scrolled out of
    // the visible part of the grid.
    static long pickedIndex(lb::Array* buttons, lb::Object* sender, lb::ScrollView* scrollView);

    // One scene's grid as a pick reads it.
    struct Source {
        lb::Array* buttons;
        lb::Array* items;
        lb::ScrollView* scrollView;
        BaseScene* scene;  // shows the daily-bonus pop-up
    };
    using BonusTest = bool (*)(BaseItem*);

    // The item of the tapped button when it may be used, else null: not a grid button, scrolled
    // out of sight, a locked daily-bonus item (the scene shows the daily-bonus pop-up) or an item
    // without a kind. Using a daily-bonus item sends ("Daily Bonus", "Used", its image name).
    static BaseItem* pickedItem(const Source& grid, lb::Object* sender, BonusTest isBonus);

    // As pickedItem, and a copy of the item (same five fields, class T) becomes the selection,
    // the previous one being released. Returns the copy or null.
    template <class T>
    static T* pickInto(lb::Ref<T>& selection, const Source& grid, lb::Object* sender, BonusTest isBonus) {
        BaseItem* item = pickedItem(grid, sender, isBonus);
        if (!item) return nullptr;
        T* copy = T::create(item->name ? item->name->getCString() : nullptr, item->kind->getCString(),
                            item->imageName ? item->imageName->getCString() : nullptr, item->locked,
                            item->position);
        selection = copy;
        return copy;
    }

    // Empties a grid before another category fills it: the buttons are dropped and the old menu
    // leaves the scroll view.
    static void clear(lb::Ref<lb::Array>& buttons, lb::Menu* menu);
};
