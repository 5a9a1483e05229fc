/*
 * Keeps one list of callbacks keyed by name, so objects can react to an event without its sender
 * knowing them; addObserver turns a typed member function into an untyped entry.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace lb {

// Named notifications with an optional object. Observers are held weakly: one that is destroyed
// simply stops hearing.
class NotificationCenter {
public:
    static NotificationCenter& shared();

    template <class T>
    void addObserver(T* target, void (T::*method)(Object*), const std::string& name) {
        // The target must not be null: WeakRef accepts null, but aliveFlag() is called on the
        // target just below.
        WeakRef<T> weak(target);
        add(target, target->aliveFlag(), name, [weak, method](Object* o) {
            if (T* t = weak.get()) (t->*method)(o);
        });
    }
    void removeObserver(const Object* target, const std::string& name);
    void removeAllObservers(const Object* target);
    void removeAll() { observers_.clear(); }
    void postNotification(const std::string& name, Object* object = nullptr);
    size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        // Dangles once *alive is false, so check the flag before dereferencing it; the callback
        // does its own check through its WeakRef.
        const Object* target;
        std::shared_ptr<const bool> alive;
        std::string name;
        std::function<void(Object*)> callback;
    };
    void add(const Object* target, std::shared_ptr<const bool> alive, const std::string& name,
             std::function<void(Object*)> cb);
    std::vector<Observer> observers_;
};

}  // namespace lb
