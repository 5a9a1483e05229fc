#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace lb {

// Timers and per-frame updates, keyed by target object. A target stays alive while it has
// something scheduled; Node::cleanup unschedules everything of a node.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = UINT_MAX;

    // Calls back every intervalSeconds (0: every frame) after delaySeconds; repeat is the number
    // of calls after the first (kRepeatForever: until unscheduled). Scheduling an existing key of
    // the target again only changes its interval.
    void schedule(Object* target, const std::string& key, Callback callback, float intervalSeconds,
                  unsigned repeat = kRepeatForever, float delaySeconds = 0, bool paused = false);
    // One call after delaySeconds.
    void scheduleOnce(Object* target, const std::string& key, Callback callback, float delaySeconds,
                      bool paused = false);
    void unschedule(Object* target, const std::string& key);
    bool isScheduled(Object* target, const std::string& key) const;
    // Calls back on every frame, lower priority first.
    void scheduleUpdate(Object* target, int priority, Callback callback, bool paused = false);
    void unscheduleUpdate(Object* target);
    void unscheduleAllForTarget(Object* target);
    void unscheduleAll();

    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(Object* target) const;

    // Advances every timer by dt seconds (the director calls it once a frame).
    void update(float dt);

private:
    struct Timer {
        Ref<Object> target;
        std::string key;
        Callback callback;
        double interval = 0;
        double elapsed = 0;
        double delay = 0;
        unsigned repeat = kRepeatForever;
        unsigned executed = 0;
        bool delayDone = false;
        bool removed = false;
    };
    struct Update {
        Ref<Object> target;
        int priority = 0;
        Callback callback;
        bool removed = false;
    };
    Timer* findTimer(Object* target, const std::string& key) const;
    void sweep();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;
    std::unordered_set<Object*> paused_;
    bool updating_ = false;
};

}  // namespace lb
