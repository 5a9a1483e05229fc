/*
 * Makes purses through the inherited createItem and builds their two picture paths by putting
 * imageName into a folder pattern, one folder for each use.
 */
#include "Purse.h"

Purse* Purse::create() { return createItem<Purse>(); }

Purse* Purse::create(const char* name, const char* kind, const char* imageName, bool locked,
                   const lb::Point& position) {
    return createItem<Purse>(name, kind, imageName, locked, position);
}

lb::String* Purse::getInGameImageName() {
    return formatPath("4_Dressup scene/Dressup items/Purses/%s.png", imageName);
}

lb::String* Purse::getGridImageName() {
    return formatPath("4_Dressup scene/Grid Items/Purses/%s.png", imageName);
}
