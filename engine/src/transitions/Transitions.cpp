/*
 * Draws two timed changes from one scene to another, with nothing advanced or stored while
 * drawing: each visit works out its picture afresh from progress(). Both visits draw a single
 * scene, the incoming one once showsInScene() says so, or when there is no outgoing one. The fade
 * then lays a coloured quad over that scene, while the zoom-flip passes the scene a changed
 * transform. Both effects are split at progress 0.5, where the cover is full or the picture is
 * seen edge-on.
 */
#include "engine/Transitions.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace lb {

namespace {

constexpr float kPi = 3.14159265358979f;

AffineTransform translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

AffineTransform scaling(float sx, float sy) {
    AffineTransform t;
    t.a = sx;
    t.d = sy;
    return t;
}

// Counter-clockwise by `radians` (y up).
AffineTransform rotation(float radians) {
    AffineTransform t;
    t.a = std::cos(radians);
    t.b = std::sin(radians);
    t.c = -t.b;
    t.d = t.a;
    return t;
}

// Progress through one half of a transition (0..1), eased at both ends.
float halfProgress(float p) {
    // Each half runs from 0 to 1 by itself: p = 0.25 and p = 0.75 both give q = 0.5, and at p =
    // 0.5 the second half starts again from 0. The clamp keeps a p outside 0..1 from running back
    // along the cosine.
    float q = p < 0.5f ? p / 0.5f : (p - 0.5f) / 0.5f;
    q = std::min(1.0f, std::max(0.0f, q));
    return 0.5f - 0.5f * std::cos(q * kPi);
}

}  // namespace

// ------------------------------------------------------------------ fade through a colour

TransitionFade* TransitionFade::create(float durationSeconds, Scene* inScene, const Color3B& color) {
    auto* t = new TransitionFade();
    return autoreleased(t, t->initWithColor(durationSeconds, inScene, color));
}

bool TransitionFade::initWithColor(float durationSeconds, Scene* inScene, const Color3B& color) {
    if (!initWithDuration(durationSeconds, inScene)) return false;
    fadeColor_ = color;
    return true;
}

uint8_t TransitionFade::coverOpacity() const {
    float p = progress();
    // Rises to full at the middle and falls again: p = 0.25 gives 0.5 and so opacity 128, p = 0.5
    // gives 255, p = 1 gives 0.
    float cover = p < 0.5f ? p / 0.5f : (1 - p) / 0.5f;
    cover = std::min(1.0f, std::max(0.0f, cover));
    return static_cast<uint8_t>(std::lround(cover * 255));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                           uint8_t parentOpacity) {
    if (!visible_) return;
    Scene* shown = showsInScene() || !outScene_ ? inScene_.get() : outScene_.get();
    if (shown) shown->visit(renderer, parentToWorld, parentOpacity);
    uint8_t cover = coverOpacity();
    if (cover == 0) return;
    Size win = Director::shared().getWinSize();
    const Point corners[4] = {parentToWorld.apply(Point(0, 0)), parentToWorld.apply(Point(win.width, 0)),
                              parentToWorld.apply(Point(win.width, win.height)),
                              parentToWorld.apply(Point(0, win.height))};
    renderer.fillQuad(corners, Color4B(fadeColor_.r, fadeColor_.g, fadeColor_.b, cover));
}

// ------------------------------------------------------------------ zoom-flip about the diagonal

TransitionZoomFlipAngular* TransitionZoomFlipAngular::create(float durationSeconds, Scene* inScene) {
    auto* t = new TransitionZoomFlipAngular();
    return autoreleased(t, t->initWithDuration(durationSeconds, inScene));
}

AffineTransform TransitionZoomFlipAngular::effectTransform() const {
    float p = progress();
    float q = halfProgress(p);
    // Out: turn 0 -> 90 degrees and zoom 1 -> 0.5; in: turn 90 -> 0 and zoom 0.5 -> 1.
    float turn = (p < 0.5f ? q : 1 - q) * kPi / 2;
    float zoom = p < 0.5f ? 1 - 0.5f * q : 0.5f + 0.5f * q;
    Size win = Director::shared().getWinSize();
    float cx = win.width / 2, cy = win.height / 2;
    // Seen from the front, a turn about the diagonal shortens the picture across the diagonal.
    const float diagonal = std::atan2(win.height, win.width);
    // The last transform in the chain acts first: the window's centre goes to the origin, the
    // diagonal is turned onto the x axis, y is squeezed, and then the turn, zoom and shift follow.
    // At p = 0.25 the turn is 45 degrees, so the squeeze is about 0.71 and the zoom 0.75.
    return translation(cx, cy)
        .concat(scaling(zoom, zoom))
        .concat(rotation(diagonal))
        .concat(scaling(1, std::cos(turn)))
        .concat(rotation(-diagonal))
        .concat(translation(-cx, -cy));
}

void TransitionZoomFlipAngular::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                                      uint8_t parentOpacity) {
    if (!visible_) return;
    Scene* shown = showsInScene() || !outScene_ ? inScene_.get() : outScene_.get();
    if (!shown) return;
    shown->visit(renderer, parentToWorld.concat(effectTransform()), parentOpacity);
}

}  // namespace lb
