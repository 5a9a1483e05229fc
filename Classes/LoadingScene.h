#pragma once

#include "engine/Ref.h"

#include "BaseScene.h"

// The brand splash with its spinner, shown while the games-service sign-in answers and the
// server is asked; leaves for the play-game scene when the server's list arrives or a fall-back
// timer fires.
class LoadingScene : public BaseScene {
public:
    // Longest the splash stays up, whatever the sign-in and the server do.
    static constexpr float kLongestWaitSeconds = 20;

    lb::Ref<BaseScene> nextScene;

    static LoadingScene* create(BaseScene* next);
    // The splash for the game manager's brand and orientation.
    static const char* splashPicture();
    bool initWithNext(BaseScene* next);
    ~LoadingScene() override;

    void setContents();
    void setLoadingSprite();
    void onSignedInResponse();
    void moveWithoutLoadComplete();
    void moveToNextScene();
    void keyBackClicked() override {}

protected:
    LoadingScene() = default;
    void after(float seconds, void (LoadingScene::*step)());

private:
    bool movedOn_ = false;
};
