/*
 * Creates hair items through createItem and builds their picture paths by putting imageName into a
 * single folder pattern, so one image file serves both grid and worn view.
 */
#include "Hair.h"

Hair* Hair::create() { return createItem<Hair>(); }

Hair* Hair::create(const char* name, const char* kind, const char* imageName, bool locked,
                   const lb::Point& position) {
    return createItem<Hair>(name, kind, imageName, locked, position);
}

lb::String* Hair::getInGameImageName() {
    return formatPath("4_Dressup scene/Dressup items/Hair/%s.png", imageName);
}

lb::String* Hair::getGridImageName() {
    // The grid shows the worn picture itself.
    return formatPath("4_Dressup scene/Dressup items/Hair/%s.png", imageName);
}
