/*
 * Creates girls and derives their picture paths for the selection, facial, makeup and dress-up
 * scenes. The grid picture is found by `name` and the scene pictures by `imageName`, so changing
 * either one in the data requires matching files in the folders named here.
 */
#include "Character.h"

Character* Character::create() { return createItem<Character>(); }

Character* Character::create(const char* name, const char* kind, const char* imageName,
                             bool locked, const lb::Point& /*position*/) {
    // The caller's position is replaced by a default point, whatever was passed.
    return createItem<Character>(name, kind, imageName, locked, lb::Point());
}

lb::String* Character::getGridImageName() {
    return formatPath("1_ModeSelectionScene/%s_grid.png", name);
}

lb::String* Character::getCharacterFacialImage() {
    return formatPath("2_FacialModeScene/Girls/%s/%s.png", imageName);
}

lb::String* Character::getEyesBlinkFacialImageName() {
    return formatPath("2_FacialModeScene/Girls/%s/%s_Blink.png", imageName);
}

lb::String* Character::getCharacterMakeUpImage() {
    return formatPath("3_MakeupScene/Girls/%s/%s_BG.png", imageName);
}

lb::String* Character::getEyeBlinkMakeUpImageName() {
    return formatPath("3_MakeupScene/Girls/%s/%s_blink.png", imageName);
}

lb::String* Character::getDefaultLipMakeUpImage() {
    return formatPath("3_MakeupScene/Girls/%s/%s_lip.png", imageName);
}

lb::String* Character::getEyeMakeUpImage() {
    return formatPath("3_MakeupScene/Girls/%s/%s_eye.png", imageName);
}

// Unlike the facial and makeup pictures, this one lies directly in the scene's folder, with no
// folder per girl.
lb::String* Character::getCharacterDressUpImage() {
    return formatPath("4_Dressup scene/%s.png", imageName);
}
