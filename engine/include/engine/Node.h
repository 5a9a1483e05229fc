#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace lb {

class Action;
class Renderer;
class Touch;

// Element of the scene graph. Position is where the anchor point sits in the parent's space
// (y up); rotation is in degrees, clockwise. A parent holds its children; children are kept in
// z-order, then in order of addition.
class Node : public Object {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- geometry ---
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }

    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchor_; }
    Point getAnchorPointInPoints() const;
    // When ignored, the node's bottom-left corner sits at its position (layers and scenes);
    // the anchor still centres rotation and scale.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale (the uniform scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Changes the z-order (re-sorting the parent's children).
    void setZOrder(int z);
    int getZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    virtual void setOpacity(uint8_t opacity0to255) { opacity_ = opacity0to255; }
    uint8_t getOpacity() const { return opacity_; }
    // Opacity as drawn in the last frame: the node's own, times the parent's when the parent
    // cascades its opacity.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    // Any object the owner wants to hang on the node (retained).
    void setUserObject(Object* object) { userObject_ = object; }
    Object* getUserObject() const { return userObject_; }

    // --- tree ---
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child->getTag()); }
    void addChild(Node* child) { addChild(child, child->getZOrder(), child->getTag()); }
    // Removes a child; with cleanup its actions and timers stop too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // Children in drawing order.
    const std::vector<Ref<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isRunning() const { return running_; }

    // --- lifecycle ---
    // Called when the node joins a running scene (before its children).
    virtual void onEnter();
    // Called when the transition that brought the node in has finished.
    virtual void onEnterTransitionDidFinish();
    // Called when a transition that takes the node away starts.
    virtual void onExitTransitionDidStart();
    // Called when the node leaves the running scene (after its children).
    virtual void onExit();
    // Stops all actions and timers of the node and its children.
    virtual void cleanup();

    // --- space ---
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    // The node's rectangle (0, 0, content size) in the parent's space.
    Rect boundingBox() const;

    // --- touch ---
    // True when a window point lies on the node's rectangle as it is placed now (a node
    // scaled to nothing covers no point).
    bool containsWorldPoint(const Point& worldPoint) const;
    // True when the node and every ancestor are visible.
    bool isVisibleInTree() const;
    // The opacity the node is drawn with: its own, times its parent's as drawn when the parent
    // cascades its opacity (computed now, not taken from the last frame).
    uint8_t opacityAsDrawn() const;
    // A node that blocks touches keeps a touch that lands on its rectangle, while it is drawn,
    // from everything drawn beneath it (the panel of an overlay). What is drawn over it (its
    // own buttons) still gets the touch.
    void setBlocksTouches(bool blocks) { blocksTouches_ = blocks; }
    bool isBlockingTouches() const { return blocksTouches_; }
    // False where neither the node nor its children can be touched: a node that clips its
    // children to a rectangle says so outside it.
    virtual bool isTouchableAt(const Point& worldPoint) const {
        (void)worldPoint;
        return true;
    }
    // True for a node that watches the touches of what it holds (a scroll view): it hears a
    // touch before the nodes drawn inside it.
    virtual bool hearsTouchesBeforeChildren() const { return false; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;
    // Running actions that end by themselves (a move, a fade, a sequence), not the endless ones.
    size_t numberOfFiniteActions() const;

    // --- timers (member functions of the node's own class) ---
    template <class T>
    void schedule(void (T::*method)(float), float intervalSeconds = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delaySeconds = 0) {
        T* self = static_cast<T*>(this);
        scheduleKey(keyOf(method), [self, method](float dt) { (self->*method)(dt); },
                    intervalSeconds, repeat, delaySeconds);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delaySeconds) {
        schedule(method, 0, 0, delaySeconds);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unscheduleKey(keyOf(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduledKey(keyOf(method));
    }
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllSelectors();
    virtual void update(float dt) { (void)dt; }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing ---
    // Draws the node and its children; parentToWorld places the parent in the window.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity);
    // Draws the node itself; nodeToWorld maps its content rectangle to window points.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
        (void)renderer;
        (void)nodeToWorld;
    }

protected:
    Node();
    void sortChildrenIfNeeded() const;
    void visitChildren(Renderer& renderer, const AffineTransform& world);
    void markTransformDirty() { transformDirty_ = true; }

    void scheduleKey(const std::string& key, Scheduler::Callback cb, float interval,
                     unsigned repeat, float delay);
    void unscheduleKey(const std::string& key);
    bool isScheduledKey(const std::string& key) const;
    template <class F>
    static std::string keyOf(F method) {
        std::string key(sizeof(F), '\0');
        std::memcpy(&key[0], &method, sizeof(F));
        return key;
    }

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    bool blocksTouches_ = false;
    Color3B color_;
    Ref<Object> userObject_;

    Node* parent_ = nullptr;
    mutable std::vector<Ref<Node>> children_;
    mutable bool childrenDirty_ = false;
    unsigned long orderOfArrival_ = 0;
    bool running_ = false;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
};

}  // namespace lb
