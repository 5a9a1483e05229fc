/*
 * Builds blush items through the shared item factory and derives their two picture paths, on the
 * body and in the grid, from the one `imageName`.
 */
#include "Blush.h"

Blush* Blush::create() { return createItem<Blush>(); }

Blush* Blush::create(const char* name, const char* kind, const char* imageName, bool locked,
                   const lb::Point& position) {
    return createItem<Blush>(name, kind, imageName, locked, position);
}

lb::String* Blush::getInGameImageName() {
    return formatPath("3_MakeupScene/Makeup on body/Blush/%s.png", imageName);
}

lb::String* Blush::getGridImageName() {
    return formatPath("3_MakeupScene/Grid Items/Blush/%s.png", imageName);
}
