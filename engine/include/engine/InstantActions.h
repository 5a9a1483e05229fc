#pragma once

#include <functional>

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace lb {

class Show : public ActionInstant {
public:
    static Show* create();

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

protected:
    void execute() override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Point& position);

protected:
    void execute() override;

private:
    Point position_;
};

// Removes the target from its parent (with clean-up).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

protected:
    void execute() override;
};

// Calls a function; the target object it belongs to is kept alive until the action is gone.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn, Object* keepAlive = nullptr);
    template <class T>
    static CallFunc* create(T* target, void (T::*method)()) {
        return create([target, method] { (target->*method)(); }, target);
    }
    // A member function that takes one object argument, called with `argument` (often null).
    template <class T>
    static CallFunc* create(T* target, void (T::*method)(Object*), Object* argument) {
        Ref<Object> arg(argument);
        return create([target, method, arg] { (target->*method)(arg.get()); }, target);
    }

protected:
    void execute() override;

private:
    std::function<void()> fn_;
    Ref<Object> keepAlive_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn, Object* keepAlive = nullptr);
    template <class T>
    static CallFuncN* create(T* target, void (T::*method)(Node*)) {
        return create([target, method](Node* n) { (target->*method)(n); }, target);
    }

protected:
    void execute() override;

private:
    std::function<void(Node*)> fn_;
    Ref<Object> keepAlive_;
};

}  // namespace lb
