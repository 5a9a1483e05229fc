/*
 * Declares an item made through create, with a protected constructor opened to BaseItem, and
 * overrides both of the picture path getters.
 */
#pragma once

#include "BaseItem.h"

// A pair of shoes of the catalogue.
class Shoes : public BaseItem {
public:
    static Shoes* create();
    static Shoes* create(const char* name, const char* kind, const char* imageName, bool locked,
                       const lb::Point& position);

    lb::String* getInGameImageName() override;
    lb::String* getGridImageName() override;

protected:
    friend class BaseItem;
    Shoes() = default;
};
