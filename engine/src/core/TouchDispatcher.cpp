/*
 * Turns window touch input into Touch objects and passes them to registered delegates. When a
 * touch begins, a walk of the scene tree decides who is offered it, topmost first, followed by
 * handlers outside the scene. A handler that takes the touch records its id, and the later phases
 * go only to handlers holding that id. Delegates may add or remove handlers while being called, so
 * dispatching goes by copied keys and looks each handler up again. active_ keeps a touch from its
 * beginning until it ends or is cancelled.
 */
#include "engine/TouchDispatcher.h"

#include <algorithm>

#include "engine/Menu.h"
#include "engine/Node.h"

namespace lb {

void TouchDispatcher::add(Handler h) {
    // Registering a key again replaces its handler, which loses the touches it had claimed and
    // moves behind others of equal priority.
    removeDelegate(h.key);
    h.order = nextOrder_++;
    // Lower priority value first; equal priorities in order of registration.
    auto pos = std::upper_bound(handlers_.begin(), handlers_.end(), h, [](const Handler& a, const Handler& b) {
        bool aT = a.targeted != nullptr, bT = b.targeted != nullptr;
        if (aT != bT) return aT;  // targeted before standard
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
    handlers_.insert(pos, std::move(h));
}

Touch* Touch::create(int id, const Point& location) {
    return autoreleased(new Touch(id, location), true);
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallows,
                                          const void* key) {
    Handler h;
    // The cast to void gives the address of the complete object, so an object registered through
    // either delegate interface gets the same key. Without a key of its own, it must be removed by
    // that address.
    h.key = key ? key : dynamic_cast<const void*>(d);
    // Null for a delegate that is not a node; offerOrder then places it after the handlers in the
    // scene.
    h.node = dynamic_cast<Node*>(d);
    h.targeted = d;
    h.priority = priority;
    h.swallows = swallows;
    add(std::move(h));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* d, int priority,
                                          const void* key) {
    Handler h;
    h.key = key ? key : dynamic_cast<const void*>(d);
    h.node = dynamic_cast<Node*>(d);
    h.standard = d;
    h.priority = priority;
    add(std::move(h));
}

// The claimed touches go with the handler, so a removed delegate hears no end or cancel for them.
void TouchDispatcher::removeDelegate(const void* delegate) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [delegate](const Handler& h) { return h.key == delegate; }),
                    handlers_.end());
}

bool TouchDispatcher::isRegistered(const void* delegate) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [delegate](const Handler& h) { return h.key == delegate; });
}

void TouchDispatcher::removeAllDelegates() { handlers_.clear(); }

// The pointer holds only until handlers_ changes, so callers look the key up again after calling a
// delegate.
TouchDispatcher::Handler* TouchDispatcher::find(const void* key) {
    for (auto& h : handlers_)
        if (h.key == key) return &h;
    return nullptr;
}

// Adds to out the keys of the handlers under the point, topmost first. True means a blocking node
// was reached, which ends the walk at every level above as well; keys already added stay.
bool TouchDispatcher::walk(const Node* node, const Point& location,
                           const std::map<const Node*, const void*>& byNode,
                           std::vector<const void*>& out) const {
    // A hidden or untouchable node takes its whole subtree out of the walk.
    if (!node->isVisible() || !node->isTouchableAt(location)) return false;
    auto mine = byNode.find(node);
    const bool first = node->hearsTouchesBeforeChildren();
    if (first && mine != byNode.end()) out.push_back(mine->second);
    // Drawing order is: children below zero, the node, the other children. Topmost first is
    // the reverse.
    const auto& kids = node->getChildren();
    size_t below = 0;
    while (below < kids.size() && kids[below]->getZOrder() < 0) ++below;
    // Counts down from the last child: with five children, two of them below zero, this visits 4,
    // 3, 2 and the loop further down visits 1, 0.
    for (size_t i = kids.size(); i-- > below;)
        if (walk(kids[i].get(), location, byNode, out)) return true;
    if (!first && mine != byNode.end()) out.push_back(mine->second);
    // A blocking node needs no handler of its own, but must be drawn with some opacity. Its
    // children below zero and whatever is drawn beneath it get nothing.
    if (node->isBlockingTouches() && node->opacityAsDrawn() > 0 && node->containsWorldPoint(location))
        return true;
    for (size_t i = below; i-- > 0;)
        if (walk(kids[i].get(), location, byNode, out)) return true;
    return false;
}

std::vector<const void*> TouchDispatcher::offerOrder(const Point& location) const {
    std::vector<const void*> order;
    const Node* root = sceneRoot_ ? sceneRoot_() : nullptr;
    std::map<const Node*, const void*> byNode;
    std::vector<const void*> elsewhere;  // handlers_ is in priority order already
    for (const auto& h : handlers_) {
        // Climbs to the top of the node's tree; a node in a tree other than the running scene's
        // counts as outside it.
        const Node* top = h.node;
        while (top && top->getParent()) top = top->getParent();
        if (root && top == root) byNode.emplace(h.node, h.key);
        else elsewhere.push_back(h.key);
    }
    // When a node blocks the point, handlers outside the scene miss the touch too. Without a scene
    // root, they are all offered it in priority order.
    if (root && walk(root, location, byNode, order)) return order;
    order.insert(order.end(), elsewhere.begin(), elsewhere.end());
    return order;
}

std::vector<Node*> TouchDispatcher::delegatesAt(const Point& location) const {
    std::vector<Node*> nodes;
    for (const void* key : offerOrder(location))
        for (const auto& h : handlers_)
            if (h.key == key && h.node) nodes.push_back(h.node);
    return nodes;
}

// Menus with no item at the point are passed over, so the answer can come from a menu further
// down.
MenuItem* TouchDispatcher::menuItemAt(const Point& location) const {
    for (Node* node : delegatesAt(location))
        if (auto* menu = dynamic_cast<Menu*>(node))
            if (MenuItem* item = menu->itemAt(location)) return item;
    return nullptr;
}

void TouchDispatcher::dispatchBegan(const std::vector<Touch*>& touches) {
    // Standard delegates hear the touches that reached them after the targeted ones had their
    // say, all at once, in the order of registration.
    std::map<const void*, std::vector<Touch*>> heard;
    for (Touch* t : touches) {
        // The order is worked out once per touch, so a handler added by a delegate during this
        // loop is not offered the same touch.
        for (const void* key : offerOrder(t->getLocation())) {
            Handler* h = find(key);
            if (!h) continue;  // removed by an earlier handler
            if (h->standard) {
                // Only noted here and delivered below. If a swallowing delegate earlier in the
                // order takes the touch, the loop ends before this handler is reached; if it comes
                // later, both hear the touch.
                heard[key].push_back(t);
                continue;
            }
            TargetedTouchDelegate* d = h->targeted;
            // Copied before the call, since touchBegan may remove the handler and leave h
            // dangling.
            const bool swallows = h->swallows;
            if (!d->touchBegan(t)) continue;
            // Claimed only if the handler is still registered; without the claim, no later phase
            // reaches it.
            if (Handler* again = find(key)) again->touches.insert(t->getId());
            if (swallows) break;
        }
    }
    if (heard.empty()) return;
    std::vector<const void*> keys;
    for (const auto& h : handlers_) keys.push_back(h.key);
    for (const void* key : keys) {
        auto it = heard.find(key);
        Handler* h = find(key);
        if (it == heard.end() || !h || !h->standard) continue;
        // Claims are recorded before the call because the delegate may remove itself in it.
        for (Touch* t : it->second) h->touches.insert(t->getId());
        h->standard->touchesBegan(it->second);
    }
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    if (phase == Phase::Began) {
        dispatchBegan(touches);
        return;
    }
    // A touch goes on to whoever heard it begin, in the order of registration, targeted
    // delegates first.
    std::vector<const void*> keys;
    // Keys are copied because delegates may change handlers_; those removed meanwhile are skipped
    // below.
    for (const auto& h : handlers_) keys.push_back(h.key);
    for (const void* key : keys) {
        Handler* h = find(key);
        if (!h) continue;
        std::vector<Touch*> mine;
        for (Touch* t : touches) {
            if (!h->touches.count(t->getId())) continue;
            // The claim ends before the delegate is told, so nothing is left behind if it removes
            // handlers.
            if (phase != Phase::Moved) h->touches.erase(t->getId());
            mine.push_back(t);
        }
        if (mine.empty()) continue;
        if (TargetedTouchDelegate* d = h->targeted) {
            // Each call may remove delegates, this one included; the touches stay valid.
            for (Touch* t : mine) {
                if (phase == Phase::Moved) d->touchMoved(t);
                else if (phase == Phase::Ended) d->touchEnded(t);
                else d->touchCancelled(t);
                if (!find(key)) break;
            }
            continue;
        }
        StandardTouchDelegate* d = h->standard;
        switch (phase) {
            case Phase::Moved: d->touchesMoved(mine); break;
            case Phase::Ended: d->touchesEnded(mine); break;
            case Phase::Cancelled: d->touchesCancelled(mine); break;
            case Phase::Began: break;
        }
    }
}

void TouchDispatcher::touchesBegan(const std::vector<TouchInput>& input, float windowHeight) {
    std::vector<Ref<Touch>> hold;
    std::vector<Touch*> touches;
    for (const TouchInput& in : input) {
        if (active_.count(in.id)) continue;  // already down: ignore the duplicate
        // Input counts y from the top, the engine from the bottom: y 100 in a window 600 high
        // becomes 500.
        Touch* t = Touch::create(in.id, Point(in.x, windowHeight - in.y));
        active_[in.id] = t;
        hold.emplace_back(t);
        touches.push_back(t);
    }
    // While disabled, the touch is still tracked but claimed by nobody, so enabling dispatch
    // halfway through does not deliver its later phases.
    if (enabled_) dispatch(Phase::Began, touches);
}

void TouchDispatcher::finishPhase(Phase phase, const std::vector<TouchInput>& input, float windowHeight) {
    std::vector<Ref<Touch>> hold;  // the touches outlive their removal from active_
    std::vector<Touch*> touches;
    const bool ends = phase != Phase::Moved;
    for (const TouchInput& in : input) {
        auto it = active_.find(in.id);
        // Skips ids that are not down, such as a second end for the same touch.
        if (it == active_.end()) continue;
        it->second->moveTo(Point(in.x, windowHeight - in.y));
        hold.push_back(it->second);
        touches.push_back(it->second);
        // Removed before dispatching, so the id is free for a new touch by the time delegates hear
        // of the end.
        if (ends) active_.erase(it);
    }
    if (enabled_) {
        dispatch(phase, touches);
    } else if (ends) {
        // Nobody hears it, but nobody may wait for it either.
        for (auto& h : handlers_)
            for (Touch* t : touches) h.touches.erase(t->getId());
    }
}

void TouchDispatcher::touchesMoved(const std::vector<TouchInput>& input, float windowHeight) {
    finishPhase(Phase::Moved, input, windowHeight);
}

void TouchDispatcher::touchesEnded(const std::vector<TouchInput>& input, float windowHeight) {
    finishPhase(Phase::Ended, input, windowHeight);
}

void TouchDispatcher::touchesCancelled(const std::vector<TouchInput>& input, float windowHeight) {
    finishPhase(Phase::Cancelled, input, windowHeight);
}

}  // namespace lb
