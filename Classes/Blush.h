/*
 * Adds blush picture paths to the common item; `BaseItem` is a friend so that it can reach the
 * protected constructor.
 */
#pragma once

#include "BaseItem.h"

// A blush of the catalogue.
class Blush : public BaseItem {
public:
    static Blush* create();
    static Blush* create(const char* name, const char* kind, const char* imageName, bool locked,
                       const lb::Point& position);

    lb::String* getInGameImageName() override;
    lb::String* getGridImageName() override;

protected:
    friend class BaseItem;
    Blush() = default;
};
