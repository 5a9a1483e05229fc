/*
 * Makes shoes through the inherited createItem and derives two picture paths from imageName, which
 * the patterns expect without its folder or its .png ending.
 */
#include "Shoes.h"

Shoes* Shoes::create() { return createItem<Shoes>(); }

Shoes* Shoes::create(const char* name, const char* kind, const char* imageName, bool locked,
                   const lb::Point& position) {
    return createItem<Shoes>(name, kind, imageName, locked, position);
}

lb::String* Shoes::getInGameImageName() {
    return formatPath("4_Dressup scene/Dressup items/Shoes/%s.png", imageName);
}

lb::String* Shoes::getGridImageName() {
    return formatPath("4_Dressup scene/Grid Items/Shoes/%s.png", imageName);
}
