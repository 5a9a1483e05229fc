#pragma once

#include "engine/Ref.h"
#include "engine/Scene.h"

namespace lb {

// A scene that shows the way from the running scene to a new one over a duration, then hands
// over to the new scene. Touches and keys are off meanwhile. Subclasses draw the effect.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float durationSeconds, Scene* inScene);
    bool initWithDuration(float durationSeconds, Scene* inScene);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;

    void update(float dt) override;

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    // Progress 0..1 of the transition.
    float progress() const;

protected:
    TransitionScene() = default;
    // Called when the time is up: hands over to the new scene.
    virtual void finish(float dt);
    // Puts both scenes back as they were before the effect touched them.
    virtual void resetScenes();

    Ref<Scene> inScene_;
    Ref<Scene> outScene_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace lb
