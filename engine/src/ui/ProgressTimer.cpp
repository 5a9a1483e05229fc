/*
 * Draws part of a sprite's picture as two textured triangles, and offers actions that change how
 * much is shown over time. Percentage, midpoint and change rate together choose a rectangle in the
 * unit square; draw() uses that one rectangle for both the node's points and the texels, so the
 * picture is cut off and not squeezed. The actions touch nothing but the percentage, which the
 * next draw() reads.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace lb {

namespace {

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// The shown stretch of one axis: `extent` long, centred on `mid`, pushed back inside 0..1.
void axisSpan(float mid, float extent, float& lo, float& hi) {
    // With mid 0 and extent 0.4 the stretch starts as -0.2..0.2 and is shifted to 0..0.4; with mid
    // 1 it ends as 0.6..1. Shifting, where clamping alone would cut, keeps the length right at the
    // ends.
    lo = mid - extent / 2;
    hi = mid + extent / 2;
    if (lo < 0) {
        hi -= lo;
        lo = 0;
    }
    if (hi > 1) {
        lo -= hi - 1;
        hi = 1;
    }
    // For an extent of at most 1, just rounding can leave lo below 0 here.
    lo = clamp01(lo);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    return autoreleased(p, p->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

// The size is taken once, here: if the sprite's size changes later, call this again. The sprite is
// not added as a child; draw() reads its texture, frame, colour, opacity, flips and blend mode.
void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::min(100.0f, std::max(0.0f, percentage));
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
    midpoint_ = Point(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    barChangeRate_ = Point(clamp01(rate.x), clamp01(rate.y));
}

Rect ProgressTimer::visibleUnitRect() const {
    // With rate (1, 0), midpoint (0, 0.5) and 25 percent the extents are 0.25 and 1, which gives
    // the left quarter at full height: a bar that grows from the left.
    float alpha = percentage_ / 100;
    // An axis with rate r shows (1 - r) of itself always and r of itself in proportion.
    float extentX = (1 - barChangeRate_.x) + barChangeRate_.x * alpha;
    float extentY = (1 - barChangeRate_.y) + barChangeRate_.y * alpha;
    float x0, x1, y0, y1;
    axisSpan(midpoint_.x, extentX, x0, x1);
    axisSpan(midpoint_.y, extentY, y0, y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || displayedOpacity_ == 0) return;
    Texture2D* texture = sprite_->getTexture();
    if (!texture) return;
    Rect unit = visibleUnitRect();
    // At 0 percent an axis with rate 1 has no extent, so there is nothing to draw.
    if (unit.size.width <= 0 || unit.size.height <= 0) return;

    Size texSize = texture->getContentSize();
    // The texture's size is a divisor below.
    if (texSize.width <= 0 || texSize.height <= 0) return;
    const Rect& frame = sprite_->getTextureRect();
    const Color3B& own = color_;
    const Color3B& pic = sprite_->getColor();
    // Channels multiply as fractions of 255, rounded down: 255 leaves the other value as it is,
    // and 128 with 128 gives 64.
    Color4B tint(static_cast<uint8_t>(own.r * pic.r / 255), static_cast<uint8_t>(own.g * pic.g / 255),
                 static_cast<uint8_t>(own.b * pic.b / 255),
                 static_cast<uint8_t>(displayedOpacity_ * sprite_->getOpacity() / 255));

    // Corners of the shown part in the unit square: bottom-left, bottom-right, top-right, top-left.
    const Point corners[4] = {{unit.minX(), unit.minY()},
                              {unit.maxX(), unit.minY()},
                              {unit.maxX(), unit.maxY()},
                              {unit.minX(), unit.maxY()}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Point local(corners[i].x * contentSize_.width, corners[i].y * contentSize_.height);
        Point world = nodeToWorld.apply(local);
        // A flip changes which texels are read, not where the corner lands: the left quarter of a
        // picture flipped in x reads from 1 to 0.75 across its frame.
        float sx = sprite_->isFlipX() ? 1 - corners[i].x : corners[i].x;
        float sy = sprite_->isFlipY() ? 1 - corners[i].y : corners[i].y;
        quad[i].x = world.x;
        quad[i].y = world.y;
        // Texture rows run top-down while the unit square runs bottom-up.
        quad[i].u = (frame.origin.x + sx * frame.size.width) / texSize.width;
        quad[i].v = (frame.origin.y + (1 - sy) * frame.size.height) / texSize.height;
        quad[i].color = tint;
    }
    const Vertex triangles[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
    renderer.drawTriangles(texture, triangles, 6, sprite_->getBlendMode());
}

// ------------------------------------------------------------------ actions

ProgressTo* ProgressTo::create(float seconds, float percentage) {
    auto* a = new ProgressTo();
    a->to_ = percentage;
    return autoreleased(a, a->initWithDuration(seconds));
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Read at the start of the run, so the change begins from what is shown then. For a target of
    // another type update() does nothing.
    from_ = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float seconds, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    a->start_ = fromPercentage;
    a->to_ = toPercentage;
    return autoreleased(a, a->initWithDuration(seconds));
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // Must follow the base call, which sets from_ to the timer's current percentage. Keeping
    // start_ apart lets the action run again from the same value.
    from_ = start_;
}

}  // namespace lb
