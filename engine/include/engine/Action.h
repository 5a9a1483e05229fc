#pragma once

#include "engine/Object.h"

namespace lb {

class Node;

// Something that changes a node over time. The action manager steps running actions once a
// frame; an action keeps no reference to its target (the manager does).
class Action : public Object {
public:
    static constexpr int kInvalidTag = -1;

    // Called when the action starts on a target (also again by repeats).
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const { return done_; }
    // Advances by dt seconds and returns the part of dt left over after the action finished
    // (0 while it still runs), so that sequences and repeats hand exact time to the next step.
    virtual double step(double dt) = 0;
    // Applies progress t (0 = start, 1 = end); easings call it with t outside 0..1 too.
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = kInvalidTag;
};

// An action with a known duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // A new action that undoes this one, or null when there is none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float duration_ = 0;
};

// An action that runs over its duration, driving update(elapsed / duration).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float seconds);
    double elapsed_ = 0;
};

// An action that happens at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float t) override;

protected:
    // What the action does; called once.
    virtual void execute() = 0;
    bool executed_ = false;
};

}  // namespace lb
