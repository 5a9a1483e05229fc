/*
 * Declares a catalogue item that is made through create() and overrides both picture paths.
 */
#pragma once

#include "BaseItem.h"

// An eye shadow of the catalogue.
class Eyeshade : public BaseItem {
public:
    static Eyeshade* create();
    static Eyeshade* create(const char* name, const char* kind, const char* imageName, bool locked,
                       const lb::Point& position);

    lb::String* getInGameImageName() override;
    lb::String* getGridImageName() override;

protected:
    // Lets BaseItem's code reach the protected constructor.
    friend class BaseItem;
    Eyeshade() = default;
};
