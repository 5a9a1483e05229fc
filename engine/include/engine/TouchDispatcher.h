#pragma once

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace lb {

class MenuItem;
class Node;

// Receives single touches one at a time; claims a touch by returning true from touchBegan and
// then gets its moves and end.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* touch) { (void)touch; }
    virtual void touchEnded(Touch* touch) { (void)touch; }
    virtual void touchCancelled(Touch* touch) { touchEnded(touch); }
};

// Receives every touch not swallowed by a targeted delegate, several at once.
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesCancelled(const std::vector<Touch*>& touches) { touchesEnded(touches); }
};

// Raw input from the host: pixels with the origin at the top-left.
struct TouchInput {
    int id;
    float x, y;
};

// Routes touches to what is drawn at their point. A touch that begins is offered to the
// delegates that are nodes of the scene, topmost first in drawing order (the scene graph's
// visit order: z-order, then order of addition, through the parents); hidden nodes and what
// lies beneath a node that blocks touches never hear it. A targeted delegate claims the touch by
// returning true from touchBegan and then gets its moves and end; one that swallows keeps the
// touch from everyone beneath it. Standard delegates reached by the touch hear it after the
// targeted ones have had their say. Delegates that are not in the scene come last, by priority
// (lower value first, then order of registration). Every delegate only hears about touches that
// began while it was registered.
class TouchDispatcher {
public:
    static constexpr int kMenuPriority = -128;

    // The node whose tree is walked for drawing order (the director gives its running scene).
    // Without one, every delegate goes by priority.
    void setSceneRoot(std::function<Node*()> root) { sceneRoot_ = std::move(root); }

    // key identifies the delegate for removal (default: the delegate's own object address).
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows,
                             const void* key = nullptr);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority,
                             const void* key = nullptr);
    // Removing a delegate mid-touch stops delivery of that touch to it; no end follows.
    void removeDelegate(const void* key);
    bool isRegistered(const void* delegate) const;
    void removeAllDelegates();
    // Forgets the fingers that are down, without telling anyone (a fresh start).
    void forgetActiveTouches() { active_.clear(); }
    // Switches all delivery off and on (the director does so during transitions).
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    bool isDispatchEvents() const { return enabled_; }

    // Host input. windowHeight converts the top-left pixel origin to y-up points.
    void touchesBegan(const std::vector<TouchInput>& touches, float windowHeight);
    void touchesMoved(const std::vector<TouchInput>& touches, float windowHeight);
    void touchesEnded(const std::vector<TouchInput>& touches, float windowHeight);
    void touchesCancelled(const std::vector<TouchInput>& touches, float windowHeight);
    size_t activeTouchCount() const { return active_.size(); }

    // The nodes of the delegates that a touch beginning at a window point (y up) would be
    // offered to, in the order it would be offered (what lies beneath a blocker is left out).
    // Nothing is delivered; tests and the autoplay use it to aim at what is on top.
    std::vector<Node*> delegatesAt(const Point& windowPoint) const;
    // The menu item that a tap at the window point would press, as far as menus decide: the
    // first menu in that order with a visible, enabled, opaque item there. Null when none.
    MenuItem* menuItemAt(const Point& windowPoint) const;

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        const void* key = nullptr;
        Node* node = nullptr;  // the delegate as a node of the scene graph, if it is one
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        int priority = 0;
        bool swallows = false;
        unsigned long order = 0;
        std::set<int> touches;  // claimed (targeted) or begun while registered (standard)
    };
    void add(Handler h);
    void dispatch(Phase phase, const std::vector<Touch*>& touches);
    void dispatchBegan(const std::vector<Touch*>& touches);
    // The keys of the handlers a touch at the point is offered to, in order.
    std::vector<const void*> offerOrder(const Point& location) const;
    // Appends the handlers of the node's tree, topmost first; true when a blocker ends the walk.
    bool walk(const Node* node, const Point& location, const std::map<const Node*, const void*>& byNode,
              std::vector<const void*>& out) const;
    // Moves the known touches of the input and delivers the phase (ended and cancelled touches
    // stop being active).
    void finishPhase(Phase phase, const std::vector<TouchInput>& input, float windowHeight);
    Handler* find(const void* key);

    std::vector<Handler> handlers_;
    std::map<int, Ref<Touch>> active_;
    std::function<Node*()> sceneRoot_;
    unsigned long nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace lb
