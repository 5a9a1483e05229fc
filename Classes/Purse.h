/*
 * Declares an item that outside code can make only through create; the friend line lets BaseItem's
 * code reach the protected constructor.
 */
#pragma once

#include "BaseItem.h"

// A purse of the catalogue.
class Purse : public BaseItem {
public:
    static Purse* create();
    static Purse* create(const char* name, const char* kind, const char* imageName, bool locked,
                       const lb::Point& position);

    lb::String* getInGameImageName() override;
    lb::String* getGridImageName() override;

protected:
    friend class BaseItem;
    Purse() = default;
};
