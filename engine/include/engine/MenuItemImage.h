#pragma once

#include <string>

#include "engine/MenuItem.h"

namespace lb {

// A menu item drawn by pictures from files: normal, selected (pressed) and disabled. When the
// selected picture is missing or the same file as the normal one, the pressed look is the
// normal picture darkened.
class MenuItemImage : public MenuItemSprite {
public:
    // Side of the stand-in tile used when the normal picture cannot be loaded (logged).
    static constexpr float kStandInPoints = 96;
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = std::string());
    template <class T>
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 T* target, void (T::*method)(Object*)) {
        MenuItemImage* item = create(normal, selected, std::string());
        if (item) item->setTarget(target, method);
        return item;
    }
    template <class T>
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, T* target,
                                 void (T::*method)(Object*)) {
        MenuItemImage* item = create(normal, selected, disabled);
        if (item) item->setTarget(target, method);
        return item;
    }
    bool initWithFiles(const std::string& normal, const std::string& selected,
                       const std::string& disabled);

protected:
    MenuItemImage() = default;
};

}  // namespace lb
