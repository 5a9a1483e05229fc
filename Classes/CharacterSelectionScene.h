/*
 * Declares the girl selection layer, which `scene` wraps in a scene of its own. The menu needs
 * handlers that take the sender, so the three protected click methods drop that argument and
 * forward to the public callbacks, where the choice is handled.
 */
#pragma once

#include "engine/MenuItemImage.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

#include "BaseScene.h"

// Where the child picks the girl to make over; a locked girl shows the daily-bonus banner.
class CharacterSelectionScene : public BaseScene {
public:
    // Filled by `setContent`; any of the three can be null if its button could not be created.
    lb::Ref<lb::MenuItemImage> girlOneButton;
    lb::Ref<lb::MenuItemImage> girlTwoButton;
    lb::Ref<lb::MenuItemImage> girlThreeButton;

    static CharacterSelectionScene* create();
    static lb::Scene* scene();
    bool init() override;

    void setContent();
    void animateButtons();
    void girlOneCallback();
    void girlTwoCallback();
    void girlThreeCallback();
    void sceneTransition();
    void AdsDelayCallback();

protected:
    CharacterSelectionScene() = default;
    void select(size_t index, const char* label);
    void girlOneClicked(lb::Object*) { girlOneCallback(); }
    void girlTwoClicked(lb::Object*) { girlTwoCallback(); }
    void girlThreeClicked(lb::Object*) { girlThreeCallback(); }
};
