/*
 * Declares the hair type as a BaseItem with its own picture paths; friendship lets BaseItem reach
 * the protected constructor.
 */
#pragma once

#include "BaseItem.h"

// A hair style of the catalogue.
class Hair : public BaseItem {
public:
    static Hair* create();
    static Hair* create(const char* name, const char* kind, const char* imageName, bool locked,
                       const lb::Point& position);

    lb::String* getInGameImageName() override;
    lb::String* getGridImageName() override;

protected:
    friend class BaseItem;
    Hair() = default;
};
