#pragma once

#include <deque>

#include "engine/Layer.h"
#include "engine/Ref.h"

namespace lb {

class Menu;

// A window onto a larger container node that the finger drags around. The view is the
// rectangle (0, 0, view size) of the scroll view's own space; the container's bottom-left corner
// sits at the content offset. Offsets run from the minimum container offset (view size minus
// content size: the far end shows) to the maximum (0, 0: the bottom-left of the content shows).
// Content smaller than the view stays at the left and at the top.
//
// Touches: the scroll view hears single touches before the menus inside it and never swallows
// them, so a menu inside still gets its taps; once a touch moves further than a few points the scroll view
// takes it over and the menus inside drop it (nothing is picked). A touch that begins outside the
// view on an item scrolled out of sight picks nothing either, nor does a tap that stops content
// still gliding after a flick.
class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // Distance in points a touch moves before it counts as a drag.
    static constexpr float kDragThreshold = 8;
    // Duration of setContentOffset(offset, true) and of the spring back after an overscroll.
    static constexpr float kAnimationSeconds = 0.15f;

    // A scroll view with a new empty container (or the given one).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // With bounce on, a drag may pull the content past its ends; it springs back on release.
    void setBounceable(bool bounce) { bounceable_ = bounce; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isClippingToBounds() const { return clipping_; }

    // The node that moves; replacing it drops the old one and takes the new one's content size.
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }

    // Children given to the scroll view go into the container (they scroll).
    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    // Size of the scrolled content (the container's content size).
    void setContentSize(const Size& size) override;
    Size getContentSize() const;

    // Moves the container. Without bounce the offset is kept between the limits.
    void setContentOffset(const Point& offset, bool animated = false);
    void setContentOffsetInDuration(const Point& offset, float seconds);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const;

    // True when some of the node's rectangle lies inside the view (the node must be inside the
    // scroll view, or anywhere in the same scene).
    bool isNodeVisible(Node* node) const;
    // The view in window points (what is clipped to).
    Rect viewRectInWorld() const;

    bool isDragging() const { return dragging_; }
    // True while the content is moving by itself (inertia, spring back or an animated offset).
    bool isScrolling() const { return mode_ != Motion::None; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    // Nothing inside can be touched outside the view when it clips; it hears a touch before
    // the menus inside it.
    bool isTouchableAt(const Point& worldPoint) const override;
    bool hearsTouchesBeforeChildren() const override { return true; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;

protected:
    ScrollView() = default;

    enum class Motion { None, Inertia, Animate };

    // The nearest offset inside the limits.
    Point clampOffset(const Point& offset) const;
    bool isOffsetInside(const Point& offset) const;
    void moveContainer(const Point& offset);
    void startAnimation(const Point& to, float seconds);
    void settle();
    void releaseTouch(bool fling);
    // Every menu inside the container drops the touch it tracks.
    void cancelMenusInside(Node* node);
    bool hitsMenuItemInside(Node* node, Touch* touch) const;
    bool isShownOnScreen() const;

    Size viewSize_;
    Ref<Node> container_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;

    // The touch being followed (only one at a time).
    Ref<Touch> touch_;
    bool blocking_ = false;  // the touch began on an item out of sight: it only cancels menus
    bool stopping_ = false;  // the touch began on gliding content: a tap only stops it
    bool dragging_ = false;
    Point lastTouch_;  // in the scroll view's own space
    struct Sample {
        double time;
        Point offset;
    };
    std::deque<Sample> samples_;

    Motion mode_ = Motion::None;
    Point velocity_;  // points per second, during inertia
    Point animFrom_, animTo_;
    float animSeconds_ = 0, animElapsed_ = 0;
};

}  // namespace lb
