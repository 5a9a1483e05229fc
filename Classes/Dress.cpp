/*
 * Creates dresses through the shared createItem helper and derives both picture paths from
 * imageName.
 */
#include "Dress.h"

Dress* Dress::create() { return createItem<Dress>(); }

Dress* Dress::create(const char* name, const char* kind, const char* imageName, bool locked,
                   const lb::Point& position) {
    return createItem<Dress>(name, kind, imageName, locked, position);
}

// Dress_5 gives a path ending in Dress/Dress_5.png; the grid's path differs only in its folder.
lb::String* Dress::getInGameImageName() {
    return formatPath("4_Dressup scene/Dressup items/Dress/%s.png", imageName);
}

lb::String* Dress::getGridImageName() {
    return formatPath("4_Dressup scene/Grid Items/Dress/%s.png", imageName);
}
