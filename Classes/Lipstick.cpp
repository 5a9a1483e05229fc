/*
 * Creates lipstick items through createItem and builds two different picture paths from imageName:
 * one folder for the makeup worn on the body, another for the grid.
 */
#include "Lipstick.h"

Lipstick* Lipstick::create() { return createItem<Lipstick>(); }

Lipstick* Lipstick::create(const char* name, const char* kind, const char* imageName, bool locked,
                   const lb::Point& position) {
    return createItem<Lipstick>(name, kind, imageName, locked, position);
}

lb::String* Lipstick::getInGameImageName() {
    return formatPath("3_MakeupScene/Makeup on body/Lipsticks/%s.png", imageName);
}

lb::String* Lipstick::getGridImageName() {
    return formatPath("3_MakeupScene/Grid Items/Lipstick/%s.png", imageName);
}
