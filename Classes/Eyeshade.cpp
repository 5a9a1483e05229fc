/*
 * Builds eye shadow items and derives two picture paths from one imageName: "x" gives
 * "Eyeshadow/x.png" when worn and "EyeShades/x.png" in the grid.
 */
#include "Eyeshade.h"

Eyeshade* Eyeshade::create() { return createItem<Eyeshade>(); }

Eyeshade* Eyeshade::create(const char* name, const char* kind, const char* imageName, bool locked,
                   const lb::Point& position) {
    return createItem<Eyeshade>(name, kind, imageName, locked, position);
}

lb::String* Eyeshade::getInGameImageName() {
    return formatPath("3_MakeupScene/Makeup on body/Eyeshadow/%s.png", imageName);
}

lb::String* Eyeshade::getGridImageName() {
    return formatPath("3_MakeupScene/Grid Items/EyeShades/%s.png", imageName);
}
