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
