/*
 * Delivers named notifications to callbacks in the order they were added. Each observer carries a
 * shared flag telling whether its target is alive; it is checked before each call, and posting
 * sweeps out the dead entries.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>

#include "engine/Ref.h"

namespace lb {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::add(const Object* target, std::shared_ptr<const bool> alive,
                             const std::string& name, std::function<void(Object*)> cb) {
    // Only a live entry counts as a duplicate, since a new object may get the address of one that
    // was freed. The first callback stays and the new one is dropped.
    for (const auto& o : observers_)
        if (o.target == target && o.name == name && *o.alive) return;  // already observing
    observers_.push_back({target, std::move(alive), name, std::move(cb)});
}

void NotificationCenter::removeObserver(const Object* target, const std::string& name) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) {
                                        return o.target == target && o.name == name;
                                    }),
                     observers_.end());
}

void NotificationCenter::removeAllObservers(const Object* target) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) { return o.target == target; }),
                     observers_.end());
}

void NotificationCenter::postNotification(const std::string& name, Object* object) {
    // Drop observers that died, then call a snapshot (callbacks may add or remove observers).
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const Observer& o) { return !*o.alive; }),
                     observers_.end());
    // Observers added by a callback wait for the next post. One removed meanwhile is still called
    // this time, unless its target has died.
    std::vector<Observer> snapshot;
    for (const auto& o : observers_)
        if (o.name == name) snapshot.push_back(o);
    Ref<Object> keep(object);
    for (auto& o : snapshot)
        if (*o.alive) o.callback(object);
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    // Dead entries can linger until the next post, so they are left out of the count here.
    return static_cast<size_t>(std::count_if(observers_.begin(), observers_.end(), [&](const Observer& o) {
        return o.name == name && *o.alive;
    }));
}

}  // namespace lb
