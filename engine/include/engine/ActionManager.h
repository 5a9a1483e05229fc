#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace lb {

class Node;

// Steps every running action once a frame. Keeps targets alive while they have actions.
class ActionManager : public Object {
public:
    static ActionManager* create();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActionsInTarget(Node* target) const;
    // Those that end by themselves (every one but a repeat-forever).
    size_t numberOfFiniteActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    ActionManager() = default;
    struct Element {
        Ref<Node> target;
        std::vector<Ref<Action>> actions;  // null entries are removed ones, swept later
        bool paused = false;
    };
    Element* find(Node* target) const;
    void sweep();

    std::unordered_map<Node*, std::unique_ptr<Element>> elements_;
    std::vector<Node*> order_;
    bool updating_ = false;
};

}  // namespace lb
