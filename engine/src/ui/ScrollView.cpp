/*
 * Scrolls a container node inside a view of fixed size; the content offset is simply the
 * container's position. A touch goes through touchBegan, touchMoved and releaseTouch, which either
 * starts inertia or settles the content, and update() then carries on the motion named by mode_.
 * While touch_ is held update() does nothing, so finger and motion never move the content at once.
 * Children and content size set on the view are passed on to the container, and menus inside are
 * told to let go of a touch that turns into a scroll.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

namespace lb {

namespace {

// Inertia: the speed falls by e^(-k t); past an end it falls much faster, then the content
// springs back.
constexpr float kFriction = 4.0f;
constexpr float kOverscrollFriction = 18.0f;
// Decides both whether a lifted finger starts inertia and when inertia ends.
constexpr float kStopSpeed = 15.0f;         // points per second
constexpr double kVelocityWindow = 0.1;     // seconds of finger movement that set the fling
constexpr float kOverscrollResistance = 0.5f;

float clampf(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* s = new ScrollView();
    return autoreleased(s, s->initWithViewSize(viewSize, container));
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    touchMode_ = TouchMode::OneByOne;
    // Just before menus, without swallowing: menus inside still see their taps.
    touchPriority_ = TouchDispatcher::kMenuPriority - 1;
    swallowsTouches_ = false;
    setTouchEnabled(true);
    setViewSize(viewSize);
    setContainer(container ? container : Node::create());
    return container_ != nullptr;
}

// Node's setContentSize is called by name because this class's own version resizes the container.
void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The scroll view's own rectangle is the view.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_.get()) return;
    if (container_) removeChild(container_, true);
    // Set before addChild below, which passes on any node other than container_: with the old
    // value still here, the new container would be added to the old one.
    container_ = container;
    container->setAnchorPoint(Point(0, 0));
    // The offset is the position, so a new container starts at offset (0, 0).
    container->setPosition(Point(0, 0));
    if (container->getParent()) container->removeFromParentAndCleanup(false);
    addChild(container);
}

// Until there is a container, children go to the layer itself; the container is added that way
// too.
void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (container_ && child != container_.get()) container_->addChild(child, zOrder, tag);
    else Layer::addChild(child, zOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (container_ && child && child->getParent() == container_.get()) container_->removeChild(child, cleanup);
    else Layer::removeChild(child, cleanup);
}

void ScrollView::setContentSize(const Size& size) {
    // Layer::init sets a size before there is a container; the view size comes later.
    if (container_) container_->setContentSize(size);
}

// Reports the scrolled content, not the view, so code here that needs the view's size reads
// viewSize_.
Size ScrollView::getContentSize() const { return container_ ? container_->getContentSize() : Size(); }

Point ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Point(); }

Point ScrollView::minContainerOffset() const {
    if (!container_) return Point();
    Size content = container_->getContentSize();
    // The offset at which the content's top right corner meets the view's. A view 300 high with
    // content 1000 high gives -700; content 200 high gives +100, above the maximum of 0.
    return Point(viewSize_.width - content.width * container_->getScaleX(),
                 viewSize_.height - content.height * container_->getScaleY());
}

Point ScrollView::maxContainerOffset() const { return Point(0, 0); }

Point ScrollView::clampOffset(const Point& offset) const {
    Point lo = minContainerOffset(), hi = maxContainerOffset();
    Point r = offset;
    // An axis that does not scroll keeps the offset it was given. For content narrower than the
    // view lo.x is positive, so both bounds become 0 and it stays at the left: content 200 x 200
    // in a view 300 x 300, scrolling both ways, always gets (0, 100).
    if (direction_ != Direction::Vertical) r.x = clampf(offset.x, std::min(lo.x, hi.x), hi.x);
    // Content lower than the view is kept at its top.
    if (direction_ != Direction::Horizontal) r.y = lo.y > hi.y ? lo.y : clampf(offset.y, lo.y, hi.y);
    return r;
}

bool ScrollView::isOffsetInside(const Point& offset) const {
    Point c = clampOffset(offset);
    // The tolerance keeps rounding from counting as being past an end, which would start a
    // needless animation in settle().
    return std::fabs(c.x - offset.x) < 0.01f && std::fabs(c.y - offset.y) < 0.01f;
}

void ScrollView::moveContainer(const Point& offset) {
    if (container_) container_->setPosition(offset);
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationSeconds);
        return;
    }
    mode_ = Motion::None;
    // A bounceable view accepts an offset past its ends and stays there, since no motion is left
    // running; a later settle() brings it back.
    moveContainer(bounceable_ ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float seconds) {
    Point target = bounceable_ ? offset : clampOffset(offset);
    if (seconds <= 0) {
        mode_ = Motion::None;
        moveContainer(target);
        return;
    }
    startAnimation(target, seconds);
}

void ScrollView::startAnimation(const Point& to, float seconds) {
    mode_ = Motion::Animate;
    // Starts from where the content is now, so an animation begun during another goes on without a
    // jump.
    animFrom_ = getContentOffset();
    animTo_ = to;
    animSeconds_ = seconds;
    animElapsed_ = 0;
}

// Brings content that lies past an end back to the nearest allowed offset, and otherwise ends the
// motion. Used when a finger lifts without a fling and when inertia has run down.
void ScrollView::settle() {
    Point current = getContentOffset();
    Point target = clampOffset(current);
    if (isOffsetInside(current)) {
        mode_ = Motion::None;
        return;
    }
    startAnimation(target, kAnimationSeconds);
}

Rect ScrollView::viewRectInWorld() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::isNodeVisible(Node* node) const {
    if (!node) return false;
    Rect view = viewRectInWorld();
    Size s = node->getContentSize();
    Rect r = node->nodeToWorldTransform().applyToRect(Rect(0, 0, s.width, s.height));
    // A node without area has no overlap to measure, so its origin alone is tested.
    if (r.size.width <= 0 || r.size.height <= 0) return view.containsPoint(r.origin);
    // Some area in common: merely touching the edge of the view is not being seen.
    return std::min(r.maxX(), view.maxX()) > std::max(r.minX(), view.minX()) &&
           std::min(r.maxY(), view.maxY()) > std::max(r.minY(), view.minY());
}

bool ScrollView::isTouchableAt(const Point& world) const {
    return !clipping_ || containsWorldPoint(world);
}

bool ScrollView::isShownOnScreen() const {
    if (!running_) return false;
    // A hidden ancestor hides the view although its own flag is still set.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void ScrollView::cancelMenusInside(Node* node) {
    if (!node) return;
    if (auto* menu = dynamic_cast<Menu*>(node)) menu->cancelTracking();
    for (const auto& child : node->getChildren()) cancelMenusInside(child);
}

bool ScrollView::hitsMenuItemInside(Node* node, Touch* touch) const {
    // A hidden node rules out its whole subtree. A disabled menu rules out just its own items: its
    // children are still searched below.
    if (!node || !node->isVisible()) return false;
    if (auto* menu = dynamic_cast<Menu*>(node)) {
        if (menu->isEnabled()) {
            for (const auto& child : menu->getChildren()) {
                auto* item = dynamic_cast<MenuItem*>(child.get());
                if (!item || !item->isVisible() || !item->isEnabled()) continue;
                Point local = item->convertToNodeSpace(touch->getLocation());
                Size s = item->getContentSize();
                if (Rect(0, 0, s.width, s.height).containsPoint(local)) return true;
            }
        }
    }
    for (const auto& child : node->getChildren())
        if (hitsMenuItemInside(child, touch)) return true;
    return false;
}

bool ScrollView::touchBegan(Touch* touch) {
    // One finger at a time: a second touch is refused until the first is released.
    if (touch_ || !isShownOnScreen()) return false;
    Point local = convertTouchToNodeSpace(touch);
    if (Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) {
        touch_ = touch;
        blocking_ = false;
        dragging_ = false;
        lastTouch_ = local;
        // A finger on moving content stops it where it is, and picks nothing by that.
        stopping_ = mode_ == Motion::Inertia;
        // Cleared after stopping_ has read it. A timed animation is halted too, but does not count
        // as stopping, so a tap during it still reaches the menus.
        mode_ = Motion::None;
        samples_.clear();
        samples_.push_back({Director::shared().getTotalTime(), getContentOffset()});
        return true;
    }
    if (hitsMenuItemInside(container_, touch)) {
        // The item under the finger is scrolled out of sight: keep the menu from picking it.
        touch_ = touch;
        // mode_ is left alone here: a motion under way pauses while the touch is held and goes on
        // after it.
        blocking_ = true;
        dragging_ = false;
        return true;
    }
    return false;
}

void ScrollView::touchMoved(Touch* touch) {
    if (touch != touch_.get()) return;
    if (blocking_) {
        cancelMenusInside(container_);
        return;
    }
    Point local = convertTouchToNodeSpace(touch);
    if (!dragging_) {
        Point start = convertToNodeSpace(touch->getStartLocation());
        // Below the threshold the touch may still be a tap, so the content stays put and menus
        // keep tracking it.
        if ((local - start).length() < kDragThreshold) return;
        dragging_ = true;
        cancelMenusInside(container_);
    }
    // lastTouch_ is not moved on while the drag is below the threshold, so the first delta covers
    // the whole way from the touch's start and the content catches up with the finger.
    Point delta = local - lastTouch_;
    lastTouch_ = local;
    if (direction_ == Direction::Horizontal) delta.y = 0;
    if (direction_ == Direction::Vertical) delta.x = 0;

    Point current = getContentOffset();
    Point target = current + delta;
    if (bounceable_) {
        // Past an end the content follows the finger at half speed.
        Point limit = clampOffset(target);
        // The whole step is halved once it would end past the limit: at y = -4 with a limit of 0,
        // a step of 10 would reach 6, so the content goes to 1. Each axis is judged by itself.
        if (limit.x != target.x) target.x = current.x + delta.x * kOverscrollResistance;
        if (limit.y != target.y) target.y = current.y + delta.y * kOverscrollResistance;
    } else {
        target = clampOffset(target);
    }
    moveContainer(target);

    double now = Director::shared().getTotalTime();
    // Old samples are dropped from the front while the next one is also out of the window, and the
    // last two are always kept.
    samples_.push_back({now, target});
    while (samples_.size() > 2 && samples_[1].time <= now - kVelocityWindow) samples_.pop_front();
}

void ScrollView::releaseTouch(bool fling) {
    // The flags are copied first because they are cleared before the ways out below, leaving the
    // view ready for a new touch.
    bool wasDragging = dragging_;
    bool wasBlocking = blocking_;
    touch_.reset();
    dragging_ = false;
    blocking_ = false;
    if (wasBlocking) {
        cancelMenusInside(container_);
        return;
    }
    if (stopping_) cancelMenusInside(container_);
    stopping_ = false;
    velocity_ = Point();
    if (fling && wasDragging && !samples_.empty()) {
        double now = Director::shared().getTotalTime();
        // The movement of the last moments before the finger left sets the speed; a finger
        // that stood still before lifting leaves the content where it is.
        const Sample* from = nullptr;
        for (const auto& s : samples_)
            if (s.time >= now - kVelocityWindow) {
                from = &s;
                break;
            }
        // A sample taken at this very moment would make the division below blow up. Content that
        // moved 40 points in 0.08 seconds gets a speed of 500 points per second.
        if (from && now - from->time > 1e-6) {
            Point moved = getContentOffset() - from->offset;
            velocity_ = moved * static_cast<float>(1.0 / (now - from->time));
        }
    }
    samples_.clear();
    // Slower releases settle at once, which also pulls back content dragged past an end.
    if (velocity_.length() > kStopSpeed) mode_ = Motion::Inertia;
    else settle();
}

void ScrollView::touchEnded(Touch* touch) {
    if (touch != touch_.get()) return;
    releaseTouch(true);
}

void ScrollView::touchCancelled(Touch* touch) {
    if (touch != touch_.get()) return;
    // A cancelled touch never flings, but the content still settles.
    releaseTouch(false);
}

void ScrollView::update(float dt) {
    if (touch_ || mode_ == Motion::None || dt <= 0) return;
    if (mode_ == Motion::Animate) {
        animElapsed_ += dt;
        float t = animSeconds_ > 0 ? std::min(1.0f, animElapsed_ / animSeconds_) : 1.0f;
        // Fast at first and slowing towards the end: halfway through the time, three quarters of
        // the way is done.
        float eased = 1 - (1 - t) * (1 - t);
        moveContainer(animFrom_ + (animTo_ - animFrom_) * eased);
        if (t >= 1) mode_ = Motion::None;
        return;
    }

    // Inertia.
    Point offset = getContentOffset() + velocity_ * dt;
    Point limit = clampOffset(offset);
    // An exponential of dt makes the slowing independent of the frame rate: two half steps
    // multiply to one whole. Over 0.1 seconds the speed falls to about 67 percent here, and to
    // about 17 percent with the harder friction.
    float calm = std::exp(-kFriction * dt);
    float hard = std::exp(-kOverscrollFriction * dt);
    // Without bounce the content stops dead at the end of this axis, while the other axis keeps
    // its speed. With bounce it runs on past the end, braked hard, until settle() below springs it
    // back.
    if (limit.x != offset.x) {
        if (bounceable_) velocity_.x *= hard;
        else {
            offset.x = limit.x;
            velocity_.x = 0;
        }
    } else {
        velocity_.x *= calm;
    }
    if (limit.y != offset.y) {
        if (bounceable_) velocity_.y *= hard;
        else {
            offset.y = limit.y;
            velocity_.y = 0;
        }
    } else {
        velocity_.y *= calm;
    }
    moveContainer(offset);
    if (velocity_.length() <= kStopSpeed) settle();
}

void ScrollView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    // A touch held while the view leaves is dropped without a fling. mode_ is kept, so an
    // unfinished motion goes on once update() runs again.
    touch_.reset();
    dragging_ = false;
    blocking_ = false;
    stopping_ = false;
    Layer::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity) {
    if (!visible_) return;
    if (!clipping_) {
        Layer::visit(renderer, parentToWorld, parentOpacity);
        return;
    }
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    // The early returns come before this push, so each pushed clip meets its pop below and does
    // not reach what is drawn later.
    renderer.pushClip(world.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Layer::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

}  // namespace lb
