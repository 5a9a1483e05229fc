#pragma once

#include "BaseItem.h"

// A veil of the catalogue: drawn in two parts, in front of and behind the girl's head. Its plain
// in-game path is empty.
class VeilsFront : public BaseItem {
public:
    static VeilsFront* create();
    static VeilsFront* create(const char* name, const char* kind, const char* imageName,
                              bool locked, const lb::Point& position);

    // Grid picture, named after `name` (not `imageName`).
    lb::String* getGridImageName() override;
    virtual lb::String* getInGameFrontImageName();
    virtual lb::String* getInGameBackImageName();

protected:
    friend class BaseItem;
    VeilsFront() = default;
};
