#pragma once

#include "engine/Scene.h"
#include "engine/Sprite.h"

#include "BaseScene.h"

// The makeup scene: the girl's face in close-up with blush, eye shadow and lipstick.
class MakeupScene : public BaseScene {
public:
    static MakeupScene* create();
    static lb::Scene* scene();
    bool init() override;
    void setContent();
    void nextBtnPressed() override;

    lb::Ref<lb::Sprite> girl;

protected:
    MakeupScene() = default;
};
