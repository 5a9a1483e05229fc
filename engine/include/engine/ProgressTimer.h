#pragma once

#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace lb {

// Shows part of a sprite's picture as a filling bar. The bar grows out of the midpoint (in the
// sprite's unit square, (0, 0) bottom-left, (1, 1) top-right) along the axes whose bar change
// rate is 1; an axis with rate 0 is always shown whole. A rate of (0, 1) with the midpoint at
// (0, 0) fills from the bottom up. The percentage (0-100) says how much of the moving axes shows.
class ProgressTimer : public Node {
public:
    enum class Type { Bar };

    // Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    // The picture shown; the timer takes its content size.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    // Clamped to the unit square.
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return midpoint_; }
    // Each component clamped to 0..1.
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return barChangeRate_; }

    // The part of the unit square shown at the current percentage.
    Rect visibleUnitRect() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ProgressTimer() = default;

    Ref<Sprite> sprite_;
    Type type_ = Type::Bar;
    float percentage_ = 0;
    Point midpoint_{0.5f, 0.5f};
    Point barChangeRate_{1, 1};
};

// Moves a progress timer's percentage from its current value to a target.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float seconds, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    float from_ = 0, to_ = 0;
};

// Moves a progress timer's percentage from one value to another.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float seconds, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override { return create(duration_, to_, start_); }

private:
    ProgressFromTo() = default;
    float start_ = 0;
};

}  // namespace lb
