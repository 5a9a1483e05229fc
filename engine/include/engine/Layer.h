#pragma once

#include <vector>

#include "engine/KeypadDispatcher.h"
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace lb {

// A full-window node that can take touches and keys while it is in the running scene.
// Touch modes: all-at-once (the default; the touches*() handlers, never swallowing) or
// one-by-one (touchBegan claims, optionally swallowing).
class Layer : public Node, public StandardTouchDelegate, public TargetedTouchDelegate,
              public KeypadDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();
    bool init() override;
    ~Layer() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    void setTouchPriority(int priority);
    void setSwallowsTouches(bool swallows);
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Multi-touch handlers (all-at-once mode).
    void touchesBegan(const std::vector<Touch*>& touches) override { (void)touches; }
    void touchesMoved(const std::vector<Touch*>& touches) override { (void)touches; }
    void touchesEnded(const std::vector<Touch*>& touches) override { (void)touches; }
    void touchesCancelled(const std::vector<Touch*>& touches) override { touchesEnded(touches); }
    // Single-touch handlers (one-by-one mode); return true to claim the touch.
    bool touchBegan(Touch* touch) override {
        (void)touch;
        return false;
    }

    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    void onEnter() override;
    void onExit() override;

protected:
    Layer() = default;
    void registerTouch();
    void unregisterTouch();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
};

// A layer filled with one colour (alpha from the opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }

protected:
    LayerColor() = default;
};

}  // namespace lb
