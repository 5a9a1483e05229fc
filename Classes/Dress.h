/*
 * Declares the catalogue item whose two picture paths point into the dress folders.
 */
#pragma once

#include "BaseItem.h"

// A wedding dress of the catalogue.
class Dress : public BaseItem {
public:
    static Dress* create();
    static Dress* create(const char* name, const char* kind, const char* imageName, bool locked,
                       const lb::Point& position);

    lb::String* getInGameImageName() override;
    lb::String* getGridImageName() override;

protected:
    // Lets BaseItem's code reach the protected constructor.
    friend class BaseItem;
    Dress() = default;
};
