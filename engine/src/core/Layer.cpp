/*
 * A node the size of the window that can receive touches and keypad keys, and a variant that fills
 * its area with one colour. The input flags are kept apart from the registration with the
 * director's dispatchers, which onEnter() makes and onExit() undoes. The setters record their
 * value at once and go to a dispatcher only while the layer is running.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace lb {

Layer* Layer::create() {
    auto* l = new Layer();
    return autoreleased(l, l->init());
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::shared().getWinSize());
    return true;
}

Layer::~Layer() {
    // The keypad dispatcher holds raw pointers, so a layer destroyed without onExit() must still
    // be taken off its list.
    Director::shared().getTouchDispatcher().removeDelegate(this);
    Director::shared().getKeypadDispatcher().removeDelegate(this);
}

void Layer::registerTouch() {
    auto& d = Director::shared().getTouchDispatcher();
    // Removing first lets a changed mode, priority or swallow flag replace the old registration
    // instead of adding a second one.
    d.removeDelegate(this);
    if (touchMode_ == TouchMode::AllAtOnce)
        d.addStandardDelegate(static_cast<StandardTouchDelegate*>(this), touchPriority_, this);
    else
        d.addTargetedDelegate(static_cast<TargetedTouchDelegate*>(this), touchPriority_,
                              swallowsTouches_, this);
}

void Layer::unregisterTouch() { Director::shared().getTouchDispatcher().removeDelegate(this); }

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // While the layer is not running the flag is enough: onEnter() reads it later.
    if (!running_) return;
    if (enabled) registerTouch();
    else unregisterTouch();
}

void Layer::setTouchMode(TouchMode mode) {
    touchMode_ = mode;
    if (touchEnabled_ && running_) registerTouch();
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (touchEnabled_ && running_) registerTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    swallowsTouches_ = swallows;
    // Only the targeted registration carries the swallow flag, so in the other mode there is
    // nothing to renew.
    if (touchEnabled_ && running_ && touchMode_ == TouchMode::OneByOne) registerTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    auto& k = Director::shared().getKeypadDispatcher();
    if (enabled) k.addDelegate(this);
    else k.removeDelegate(this);
}

void Layer::onEnter() {
    if (touchEnabled_) registerTouch();
    Node::onEnter();
    if (keypadEnabled_) Director::shared().getKeypadDispatcher().addDelegate(this);
}

void Layer::onExit() {
    if (touchEnabled_) unregisterTouch();
    if (keypadEnabled_) Director::shared().getKeypadDispatcher().removeDelegate(this);
    Node::onExit();
}

// ------------------------------------------------------------------ LayerColor

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::shared().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    return autoreleased(l, l->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    color_ = Color3B(color.r, color.g, color.b);
    // The colour keeps no alpha of its own; it becomes the node's opacity.
    opacity_ = color.a;
    // This must follow Layer::init(), which sets the window size and would overwrite the given
    // one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // A layer made by create() without a colour has alpha 0, so it draws nothing until its opacity
    // is raised.
    if (displayedOpacity_ == 0) return;
    // The corners go around the outline and are transformed one by one, so a rotated layer is
    // filled as a rotated quad, not as its bounding box.
    Point corners[4] = {nodeToWorld.apply(Point(0, 0)),
                        nodeToWorld.apply(Point(contentSize_.width, 0)),
                        nodeToWorld.apply(Point(contentSize_.width, contentSize_.height)),
                        nodeToWorld.apply(Point(0, contentSize_.height))};
    renderer.fillQuad(corners, Color4B(color_.r, color_.g, color_.b, displayedOpacity_));
}

}  // namespace lb
