/*
 * Keeps a tree of nodes with their geometry, lifecycle, timers, actions and drawing. Geometry
 * setters only mark the transform dirty, and nodeToParentTransform rebuilds it on demand; in the
 * same way, adding or reordering a child marks the list unsorted until getChildren or a visit
 * sorts it. running_, set by onEnter and cleared by onExit, decides whether a new child is entered
 * at once and whether new actions and timers start paused.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace lb {
namespace {
// Shared by all nodes and raised on each add or reorder; it settles the order of siblings with
// equal z.
unsigned long gNextOrderOfArrival = 1;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children may outlive this node through other references, and their plain back pointer would
    // then dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

Node* Node::create() {
    auto* n = new Node();
    return autoreleased(n, n->init());
}

bool Node::init() { return true; }

// ------------------------------------------------------------------ geometry

void Node::setPosition(const Point& p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Point& a) {
    anchor_ = a;
    markTransformDirty();
}

Point Node::getAnchorPointInPoints() const {
    // Uses the size before scaling: anchor (0.5, 0.5) on a 100 by 40 node gives (50, 20).
    return Point(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setZOrder(int z) {
    // Going through the parent marks its list for sorting. It also renews the arrival number, so
    // the node moves in front of siblings with the same z even if z has not changed.
    if (parent_) parent_->reorderChild(this, z);
    else zOrder_ = z;
}

AffineTransform Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Point anchor = getAnchorPointInPoints();
    Point pos = position_;
    // This cancels the anchor shift below, so an unscaled, unrotated node has its bottom-left
    // corner at the position. Rotation and scale still work around the anchor.
    if (ignoreAnchor_) pos = pos + anchor;
    // Rotation is clockwise on screen; with y up that is a negative mathematical angle. Quarter
    // turns are exact: a spin that ends at 360 degrees leaves the node upright, not a hair off
    // (which a renderer would draw as a turned picture).
    float cs, sn;
    // fmod keeps the sign, so -90 stays -90 and becomes 270 in the next step, while 450 gives 90.
    // Both then reach the exact cases.
    float turn = std::fmod(rotation_, 360.0f);
    if (turn < 0) turn += 360.0f;
    if (turn == 0) {
        cs = 1, sn = 0;
    } else if (turn == 90) {
        cs = 0, sn = -1;
    } else if (turn == 180) {
        cs = -1, sn = 0;
    } else if (turn == 270) {
        cs = 0, sn = 1;
    } else {
        const float rad = -rotation_ * kDegToRad;
        cs = std::cos(rad), sn = std::sin(rad);
    }
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // Translate so that the anchor point lands on the position.
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor is put on the outside, so a local point goes through this node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Point Node::convertToNodeSpace(const Point& world) const {
    return worldToNodeTransform().apply(world);
}

Point Node::convertToWorldSpace(const Point& local) const {
    return nodeToWorldTransform().apply(local);
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::containsWorldPoint(const Point& world) const {
    const AffineTransform t = nodeToWorldTransform();
    // A flat transform has no inverse (inverted() falls back to the identity): nothing is drawn.
    if (t.a * t.d - t.b * t.c == 0) return false;
    // Testing in the node's own axes makes a rotated node answer for its real outline, not for the
    // larger upright box around it.
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(t.inverted().apply(world));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::opacityAsDrawn() const {
    // The climb ends at the first parent that does not cascade, which counts as 255. Opacity 128
    // under a cascading parent drawn at 128 gives 128 * 128 / 255 = 64. This uses current values,
    // so it does not depend on a visit having refreshed displayedOpacity_.
    const unsigned parent = parent_ && parent_->cascadeOpacity_ ? parent_->opacityAsDrawn() : 255;
    return static_cast<uint8_t>(opacity_ * parent / 255);
}

// ------------------------------------------------------------------ tree

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        child->removeFromParentAndCleanup(false);
    }
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->parent_ = this;
    child->orderOfArrival_ = gNextOrderOfArrival++;
    children_.emplace_back(child);
    childrenDirty_ = true;
    // A child added to a running parent catches up at once; otherwise it is entered along with the
    // parent.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ref<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // The exit callbacks or the erase below may drop the last other reference to the child.
    Ref<Node> keep = child;
    // parent_ is still set during these callbacks, so handlers can reach the parent they are
    // leaving.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and timers stay registered: onExit has paused them, and they resume
    // when the node enters again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Find again: onExit handlers may have changed the list.
    it = std::find_if(children_.begin(), children_.end(),
                      [child](const Ref<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Ref<Node>> old;
    // With the list emptied first, callbacks may add or remove children without disturbing this
    // loop, and what they add stays. The old vector keeps the removed nodes alive until the end.
    old.swap(children_);
    for (auto& c : old) {
        if (running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = z;
    child->orderOfArrival_ = gNextOrderOfArrival++;
    childrenDirty_ = true;
}

Node* Node::getChildByTag(int tag) const {
    // With duplicate tags the first in the list answers. The list is not sorted here, so which one
    // that is can depend on whether a sort has run since the last change.
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
        // Lower z comes first, then earlier arrival, so later entries are drawn on top.
        // Menu::itemAt walks the list backwards for that reason.
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Ref<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// ------------------------------------------------------------------ lifecycle

void Node::onEnter() {
    // Set before the children are entered, so that a child added by a callback is entered by
    // addChild itself. It is not in the copy below and so is not entered twice.
    running_ = true;
    resumeSchedulerAndActions();
    // A copy, because callbacks may change the list. Its references keep the nodes alive, and the
    // parent_ test skips those removed meanwhile. The other lifecycle methods do the same.
    std::vector<Ref<Node>> kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Ref<Node>> kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<Ref<Node>> kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by their callbacks is not entered.
    running_ = false;
    std::vector<Ref<Node>> kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Ref<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

// ------------------------------------------------------------------ actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running starts paused, and onEnter resumes it.
    Director::shared().getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::shared().getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::shared().getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) {
    Director::shared().getActionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::shared().getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}
size_t Node::numberOfRunningActions() const {
    return Director::shared().getActionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

size_t Node::numberOfFiniteActions() const {
    return Director::shared().getActionManager()->numberOfFiniteActionsInTarget(const_cast<Node*>(this));
}

// ------------------------------------------------------------------ timers

void Node::scheduleKey(const std::string& key, Scheduler::Callback cb, float interval,
                       unsigned repeat, float delay) {
    Director::shared().getScheduler().schedule(this, key, std::move(cb), interval, repeat, delay,
                                               !running_);
}

void Node::unscheduleKey(const std::string& key) {
    Director::shared().getScheduler().unschedule(this, key);
}

bool Node::isScheduledKey(const std::string& key) const {
    return Director::shared().getScheduler().isScheduled(const_cast<Node*>(this), key);
}

void Node::scheduleUpdate() {
    // The callback holds a bare this and adds no reference of its own; unscheduleUpdate or cleanup
    // takes it off again.
    Director::shared().getScheduler().scheduleUpdate(
        this, 0, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { Director::shared().getScheduler().unscheduleUpdate(this); }

void Node::unscheduleAllSelectors() {
    Director::shared().getScheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    Director::shared().getScheduler().pauseTarget(this);
    Director::shared().getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::shared().getScheduler().resumeTarget(this);
    Director::shared().getActionManager()->resumeTarget(this);
}

// ------------------------------------------------------------------ drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    sortChildrenIfNeeded();
    // Without cascading, children start from full opacity and ignore this node's own.
    uint8_t childOpacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    size_t i = 0;
    // Children below zero first, then the node, then the rest.
    std::vector<Ref<Node>> kids = children_;
    // The list is sorted by z, so this loop stops at the first child that is not below zero, and i
    // carries on from there after draw().
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->visit(renderer, world, childOpacity);
    draw(renderer, world);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, world, childOpacity);
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& world) {
    sortChildrenIfNeeded();
    // Relies on displayedOpacity_ from this node's latest visit. Unlike visit, it draws all the
    // children in one run, without the node itself.
    uint8_t childOpacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    std::vector<Ref<Node>> kids = children_;
    for (auto& c : kids) c->visit(renderer, world, childOpacity);
}

}  // namespace lb
