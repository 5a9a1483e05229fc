#pragma once

#include "engine/Array.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

#include "BaseScene.h"

// After the splash: this game's card with its play button, and a scrolling row of the maker's
// other games.
class PlayGameScene : public BaseScene {
public:
    lb::Ref<lb::Array> games;
    lb::Ref<lb::Array> items;
    lb::Ref<BaseScene> nextScene;

    static PlayGameScene* create(BaseScene* next, lb::Array* list);
    // The layer in a scene of its own.
    static lb::Scene* scene(BaseScene* next, lb::Array* list);
    bool initWith(BaseScene* next, lb::Array* list);

    // The title's font and size (points at a content scale of 1).
    static constexpr const char* kTitleFont = "Images/CrossPromoX/Vani.ttf";
    static constexpr float kTitleFontSize = 28;
    // Has the title's font opened ahead, on a worker: a font already open elsewhere is all its
    // box needs on this thread.
    static void prepareFonts();

    void setContents();
    void setPlayGame();
    void setIconScroll();
    void moveToNextScene();
    void gameItemCallBack(lb::Object* sender);
    void keyBackClicked() override {}

    // Width of the scrolled row's content (for the layout rule of the row).
    float rowContentWidth = 0;

protected:
    PlayGameScene() = default;
    void playClicked(lb::Object*) { moveToNextScene(); }
};
