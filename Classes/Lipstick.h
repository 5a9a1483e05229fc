/*
 * Declares the lipstick type as a BaseItem with separate worn and grid pictures; friendship lets
 * BaseItem reach the protected constructor.
 */
#pragma once

#include "BaseItem.h"

// A lipstick of the catalogue.
class Lipstick : public BaseItem {
public:
    static Lipstick* create();
    static Lipstick* create(const char* name, const char* kind, const char* imageName, bool locked,
                       const lb::Point& position);

    lb::String* getInGameImageName() override;
    lb::String* getGridImageName() override;

protected:
    friend class BaseItem;
    Lipstick() = default;
};
