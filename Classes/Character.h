#pragma once

#include "BaseItem.h"

// One of the girls. Besides her grid picture she has the face and body pictures of each play
// scene; a girl is always placed by the scene, so her position is not used.
class Character : public BaseItem {
public:
    static Character* create();
    // The position argument is ignored.
    static Character* create(const char* name, const char* kind, const char* imageName,
                             bool locked, const lb::Point& position);

    // Grid picture, named after `name`.
    lb::String* getGridImageName() override;
    // Facial scene: the face, and the closed eyes for blinking.
    virtual lb::String* getCharacterFacialImage();
    virtual lb::String* getEyesBlinkFacialImageName();
    // Makeup scene: the girl, closed eyes, bare lips, eyes.
    virtual lb::String* getCharacterMakeUpImage();
    virtual lb::String* getEyeBlinkMakeUpImageName();
    virtual lb::String* getDefaultLipMakeUpImage();
    virtual lb::String* getEyeMakeUpImage();
    // Dress-up scene: the body.
    virtual lb::String* getCharacterDressUpImage();

protected:
    friend class BaseItem;
    Character() = default;
};
