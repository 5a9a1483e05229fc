/*
 * Steps the actions of many nodes once per frame. Each target with actions has one Element in
 * elements_, while order_ keeps the targets in the order they came, so the map's own order does
 * not matter. Removing an action only empties its slot, which lets an update in progress go on
 * walking by index. sweep() then erases empty slots and drops Elements with nothing left: at once
 * outside an update, after the walk during one.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/IntervalActions.h"
#include "engine/Node.h"

namespace lb {

ActionManager* ActionManager::create() { return autoreleased(new ActionManager(), true); }

ActionManager::Element* ActionManager::find(Node* target) const {
    auto it = elements_.find(target);
    return it == elements_.end() ? nullptr : it->second.get();
}

// `paused` counts only when this call creates the target's Element; a target that already has
// actions keeps its present pause state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        auto fresh = std::make_unique<Element>();
        fresh->target = target;
        fresh->paused = paused;
        e = fresh.get();
        elements_[target] = std::move(fresh);
        order_.push_back(target);
    }
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& kv : elements_) {
        for (auto& a : kv.second->actions) {
            if (a.get() == action) {
                // The slot may hold the last reference, so this one keeps the action alive through
                // stop(). The slot is emptied first, so code run by stop() no longer finds the
                // action here.
                Ref<Action> keep = a;
                a.reset();
                keep->stop();
                if (!updating_) sweep();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            removeAction(a.get());
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // stop() waits until each slot is empty: it may add or remove actions, which would disturb the
    // loop over this same vector.
    std::vector<Ref<Action>> stopped;
    for (auto& a : e->actions) {
        if (a) {
            stopped.push_back(a);
            a.reset();
        }
    }
    for (auto& a : stopped) a->stop();
    if (!updating_) sweep();
}

void ActionManager::removeAllActions() {
    // A copy, because each removal may sweep and so replace order_ during the loop.
    std::vector<Node*> targets = order_;
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                             [](const Ref<Action>& a) { return a.get() != nullptr; }));
}

// Looks only at the outermost action: one that merely contains a RepeatForever is still counted as
// finite.
size_t ActionManager::numberOfFiniteActionsInTarget(Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](const Ref<Action>& a) {
        return a.get() != nullptr && !dynamic_cast<const RepeatForever*>(a.get());
    }));
}

// Nothing is remembered for a target without actions; pass `paused` to addAction for those.
void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // A copy, since a step may add actions to new targets and grow order_; those targets wait for
    // the next frame.
    std::vector<Node*> targets = order_;
    for (Node* target : targets) {
        Element* e = find(target);
        if (!e || e->paused) continue;
        Ref<Node> keepTarget = e->target;
        // Walk by index: actions added during the walk run from the next frame.
        size_t count = e->actions.size();
        for (size_t i = 0; i < count; ++i) {
            Element* cur = find(target);
            if (!cur || i >= cur->actions.size()) break;
            // Keeps the action alive if its own step removes it from the slot.
            Ref<Action> action = cur->actions[i];
            if (!action) continue;
            action->step(dt);
            if (action->isDone()) {
                Element* after = find(target);
                // If the step removed the action, its stop() has already run; this check keeps it
                // from running twice.
                if (after && i < after->actions.size() && after->actions[i].get() == action.get()) {
                    after->actions[i].reset();
                    action->stop();
                }
            }
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    // Elements die only after the map is consistent: releasing a target may run destructors.
    std::vector<std::unique_ptr<Element>> dead;
    // Rebuilt without the targets that ended: with A, B, C in order_ and only empty slots for B,
    // it becomes A, C and B's Element moves to `dead`.
    std::vector<Node*> liveOrder;
    liveOrder.reserve(order_.size());
    for (Node* t : order_) {
        auto it = elements_.find(t);
        if (it == elements_.end()) continue;
        auto& acts = it->second->actions;
        acts.erase(std::remove_if(acts.begin(), acts.end(),
                                  [](const Ref<Action>& a) { return a.get() == nullptr; }),
                   acts.end());
        if (acts.empty()) {
            dead.push_back(std::move(it->second));
            elements_.erase(it);
        } else {
            liveOrder.push_back(t);
        }
    }
    order_.swap(liveOrder);
}

}  // namespace lb
