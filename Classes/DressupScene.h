#pragma once

#include "engine/Scene.h"
#include "engine/Sprite.h"

#include "BaseScene.h"

// The dress-up scene: the made-up girl is dressed as a bride, then the final photo screen.
class DressupScene : public BaseScene {
public:
    static DressupScene* create();
    static lb::Scene* scene();
    bool init() override;
    void setContent();

    lb::Ref<lb::Sprite> girl;

protected:
    DressupScene() = default;
};
