#pragma once

#include "engine/Geometry.h"
#include "engine/TransitionScene.h"

namespace lb {

// The old scene disappears under a colour that covers the window by half time; the colour then
// clears away from the new scene.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float durationSeconds, Scene* inScene,
                                  const Color3B& color = Color3B(0, 0, 0));
    bool initWithColor(float durationSeconds, Scene* inScene, const Color3B& color);

    const Color3B& getFadeColor() const { return fadeColor_; }
    // How much the colour covers at the current progress, 0..255.
    uint8_t coverOpacity() const;
    // Whether the new scene (rather than the old one) is under the colour now.
    bool showsInScene() const { return progress() >= 0.5f; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;

protected:
    TransitionFade() = default;
    Color3B fadeColor_;
};

// The old scene flips away about the window's diagonal while it shrinks to half size; the new
// scene flips in the same way and grows back to full size. Drawn flat: the turn shows as the
// picture narrowing across the diagonal.
class TransitionZoomFlipAngular : public TransitionScene {
public:
    static TransitionZoomFlipAngular* create(float durationSeconds, Scene* inScene);

    // Where the scene shown now is drawn (window points), at the current progress.
    AffineTransform effectTransform() const;
    bool showsInScene() const { return progress() >= 0.5f; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;

protected:
    TransitionZoomFlipAngular() = default;
};

}  // namespace lb
