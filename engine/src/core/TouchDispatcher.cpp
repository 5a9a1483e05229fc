#include "engine/TouchDispatcher.h"

#include <algorithm>

namespace lb {

void TouchDispatcher::add(Handler h) {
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
    h.key = key ? key : dynamic_cast<const void*>(d);
    h.targeted = d;
    h.priority = priority;
    h.swallows = swallows;
    add(std::move(h));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* d, int priority,
                                          const void* key) {
    Handler h;
    h.key = key ? key : dynamic_cast<const void*>(d);
    h.standard = d;
    h.priority = priority;
    add(std::move(h));
}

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

TouchDispatcher::Handler* TouchDispatcher::find(const void* key) {
    for (auto& h : handlers_)
        if (h.key == key) return &h;
    return nullptr;
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    std::vector<Touch*> remaining = touches;
    // Walk a snapshot of the keys; a handler may add or remove delegates while it runs.
    std::vector<const void*> keys;
    for (const auto& h : handlers_) keys.push_back(h.key);

    for (const void* key : keys) {
        Handler* h = find(key);
        if (!h || !h->targeted) continue;
        for (auto it = remaining.begin(); it != remaining.end();) {
            Touch* t = *it;
            h = find(key);
            if (!h) break;
            bool claimed = false;
            if (phase == Phase::Began) {
                TargetedTouchDelegate* d = h->targeted;
                bool swallows = h->swallows;
                claimed = d->touchBegan(t);
                if (claimed) {
                    if (Handler* again = find(key)) again->touches.insert(t->getId());
                }
                if (claimed && swallows) {
                    it = remaining.erase(it);
                    continue;
                }
            } else if (h->touches.count(t->getId())) {
                claimed = true;
                TargetedTouchDelegate* d = h->targeted;
                bool swallows = h->swallows;
                if (phase != Phase::Moved) h->touches.erase(t->getId());
                if (phase == Phase::Moved) d->touchMoved(t);
                else if (phase == Phase::Ended) d->touchEnded(t);
                else d->touchCancelled(t);
                if (swallows) {
                    it = remaining.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }
    if (remaining.empty()) return;

    for (const void* key : keys) {
        Handler* h = find(key);
        if (!h || !h->standard) continue;
        std::vector<Touch*> mine;
        for (Touch* t : remaining) {
            if (phase == Phase::Began) {
                h->touches.insert(t->getId());
                mine.push_back(t);
            } else if (h->touches.count(t->getId())) {
                if (phase != Phase::Moved) h->touches.erase(t->getId());
                mine.push_back(t);
            }
        }
        if (mine.empty()) continue;
        StandardTouchDelegate* d = h->standard;
        switch (phase) {
            case Phase::Began: d->touchesBegan(mine); break;
            case Phase::Moved: d->touchesMoved(mine); break;
            case Phase::Ended: d->touchesEnded(mine); break;
            case Phase::Cancelled: d->touchesCancelled(mine); break;
        }
    }
}

void TouchDispatcher::touchesBegan(const std::vector<TouchInput>& input, float windowHeight) {
    std::vector<Ref<Touch>> hold;
    std::vector<Touch*> touches;
    for (const TouchInput& in : input) {
        if (active_.count(in.id)) continue;  // already down: ignore the duplicate
        Touch* t = Touch::create(in.id, Point(in.x, windowHeight - in.y));
        active_[in.id] = t;
        hold.emplace_back(t);
        touches.push_back(t);
    }
    if (enabled_) dispatch(Phase::Began, touches);
}

void TouchDispatcher::finishPhase(Phase phase, const std::vector<TouchInput>& input, float windowHeight) {
    std::vector<Ref<Touch>> hold;  // the touches outlive their removal from active_
    std::vector<Touch*> touches;
    const bool ends = phase != Phase::Moved;
    for (const TouchInput& in : input) {
        auto it = active_.find(in.id);
        if (it == active_.end()) continue;
        it->second->moveTo(Point(in.x, windowHeight - in.y));
        hold.push_back(it->second);
        touches.push_back(it->second);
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
