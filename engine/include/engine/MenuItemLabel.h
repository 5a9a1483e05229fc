#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/MenuItem.h"

namespace lb {

// A label used as a button: pressed it is shown darkened, disabled greyed.
class MenuItemLabel : public MenuItemSprite {
public:
    static MenuItemLabel* create(Label* label);
    template <class T>
    static MenuItemLabel* create(Label* label, T* target, void (T::*method)(Object*)) {
        MenuItemLabel* item = create(label);
        if (item) item->setTarget(target, method);
        return item;
    }
    bool initWithLabel(Label* label);

    Label* getLabel() const;
    // Changes the text; the item takes the label's new size.
    void setString(const std::string& text);

protected:
    MenuItemLabel() = default;
};

}  // namespace lb
