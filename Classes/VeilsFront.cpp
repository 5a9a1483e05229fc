/*
 * Builds veil items through the createItem factory and derives their picture paths from the item's
 * name and imageName.
 */
#include "VeilsFront.h"

VeilsFront* VeilsFront::create() { return createItem<VeilsFront>(); }

VeilsFront* VeilsFront::create(const char* name, const char* kind, const char* imageName,
                               bool locked, const lb::Point& position) {
    return createItem<VeilsFront>(name, kind, imageName, locked, position);
}

lb::String* VeilsFront::getGridImageName() {
    return formatPath("4_Dressup scene/Grid Items/Veils/%s.png", name);
}

// Front and back share one imageName, so "v1" needs a v1.png in both the Front and the BAck
// folder.
lb::String* VeilsFront::getInGameFrontImageName() {
    return formatPath("4_Dressup scene/Dressup items/Veils/Front/%s.png", imageName);
}

lb::String* VeilsFront::getInGameBackImageName() {
    return formatPath("4_Dressup scene/Dressup items/Veils/BAck/%s.png", imageName);
}
