/*
 * Runs per-frame callbacks and then keyed timers for target objects whenever update is called with
 * a time step. Unscheduling only marks an entry as removed; sweep takes it out, either at once or,
 * while update is walking the lists, when that walk ends. The set of paused targets is shared by
 * both lists, so a pause holds back a target's timers and its per-frame callback together.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace lb {

Scheduler::Timer* Scheduler::findTimer(Object* target, const std::string& key) const {
    for (const auto& t : timers_)
        if (!t->removed && t->target.get() == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Object* target, const std::string& key, Callback callback,
                         float intervalSeconds, unsigned repeat, float delaySeconds, bool paused) {
    // For a key already scheduled only the interval changes: the new callback, repeat, delay and
    // paused arguments are dropped, and the elapsed time runs on.
    if (Timer* existing = findTimer(target, key)) {
        existing->interval = intervalSeconds;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = intervalSeconds;
    t->repeat = repeat;
    t->delay = delaySeconds;
    // Without a delay the timer starts in the interval branch of update, so scheduleOnce with
    // delay 0 (interval 0, repeat 0) fires on the next update and is then removed.
    t->delayDone = delaySeconds <= 0;
    timers_.push_back(std::move(t));
    // Passing false does not resume a target that is already paused.
    if (paused) paused_.insert(target);
}

void Scheduler::scheduleOnce(Object* target, const std::string& key, Callback callback,
                             float delaySeconds, bool paused) {
    schedule(target, key, std::move(callback), 0, 0, delaySeconds, paused);
}

void Scheduler::unschedule(Object* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) {
        t->removed = true;
        if (!updating_) sweep();
    }
}

bool Scheduler::isScheduled(Object* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Object* target, int priority, Callback callback, bool paused) {
    // A target has at most one live per-frame callback; a second request is ignored, even with
    // another priority.
    for (auto& u : updates_)
        if (!u->removed && u->target.get() == target) return;
    auto u = std::make_unique<Update>();
    u->target = target;
    u->priority = priority;
    u->callback = std::move(callback);
    // Keep the list ordered by priority; equal priorities in order of scheduling.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::unique_ptr<Update>& e) { return p < e->priority; });
    if (updating_) {
        // Insertion during an update would disturb the walk; append and re-sort at the sweep.
        updates_.push_back(std::move(u));
    } else {
        updates_.insert(pos, std::move(u));
    }
    if (paused) paused_.insert(target);
}

void Scheduler::unscheduleUpdate(Object* target) {
    for (auto& u : updates_)
        if (u->target.get() == target) u->removed = true;
    if (!updating_) sweep();
}

void Scheduler::unscheduleAllForTarget(Object* target) {
    for (auto& t : timers_)
        if (t->target.get() == target) t->removed = true;
    for (auto& u : updates_)
        if (u->target.get() == target) u->removed = true;
    // The pause is forgotten too, which unschedule and unscheduleUpdate do not do.
    paused_.erase(target);
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->removed = true;
    for (auto& u : updates_) u->removed = true;
    paused_.clear();
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(Object* target) { paused_.insert(target); }
void Scheduler::resumeTarget(Object* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(Object* target) const { return paused_.count(target) != 0; }

void Scheduler::update(float dt) {
    updating_ = true;
    // Walk by index: callbacks may schedule more (appended, run from the next frame).
    size_t updateCount = updates_.size();
    // Sweeping is put off while updating_ is set, so indexes below the count stay valid; the
    // entries are held by pointer, so u survives the vector growing under a callback.
    for (size_t i = 0; i < updateCount; ++i) {
        Update* u = updates_[i].get();
        if (u->removed || paused_.count(u->target.get())) continue;
        Ref<Object> keep = u->target;
        u->callback(dt);
    }
    size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        // Paused timers are skipped before time is added, so their delay and interval stand still.
        if (t->removed || paused_.count(t->target.get())) continue;
        Ref<Object> keep = t->target;
        t->elapsed += dt;
        if (!t->delayDone) {
            // The small tolerance keeps rounding in the summed frame times from costing a whole
            // extra frame.
            if (t->elapsed + 1e-7 < t->delay) continue;
            t->delayDone = true;
            double since = t->elapsed;
            // Time beyond the delay counts towards the first interval: with a delay of 1 and 1.25
            // elapsed, the callback receives 1.25 and 0.25 is kept.
            t->elapsed = std::max(0.0, t->elapsed - t->delay);
            ++t->executed;
            // The first call is not counted as a repeat, so repeat 2 gives three calls. Marking
            // before the last call lets the callback schedule the same key afresh, since findTimer
            // passes over removed timers.
            if (t->repeat != kRepeatForever && t->executed > t->repeat) t->removed = true;
            Callback cb = t->callback;  // the callback may unschedule its own timer
            cb(static_cast<float>(since));
            continue;
        }
        if (t->elapsed + 1e-7 < t->interval) continue;
        double since = t->elapsed;
        if (t->interval > 0) {
            // With interval 0.5, an elapsed 0.6 leaves 0.1 for the next round; 1.3 leaves 0.8,
            // more than an interval, and is cut to 0 after a single call.
            t->elapsed -= t->interval;
            // A long frame does not cause a burst of calls.
            if (t->elapsed > t->interval) t->elapsed = 0;
            // The tolerance above can let a timer fire slightly early, which leaves a tiny
            // negative rest.
            if (t->elapsed < 0) t->elapsed = 0;
        } else {
            t->elapsed = 0;
        }
        ++t->executed;
        if (t->repeat != kRepeatForever && t->executed > t->repeat) t->removed = true;
        Callback cb = t->callback;
        cb(static_cast<float>(since));
    }
    updating_ = false;
    sweep();
}

void Scheduler::sweep() {
    // Dead entries are destroyed only after the lists are consistent again: releasing a target
    // may run a destructor that unschedules more.
    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<std::unique_ptr<Update>> deadUpdates;
    std::vector<std::unique_ptr<Timer>> liveTimers;
    liveTimers.reserve(timers_.size());
    for (auto& t : timers_) (t->removed ? deadTimers : liveTimers).push_back(std::move(t));
    timers_.swap(liveTimers);
    std::vector<std::unique_ptr<Update>> liveUpdates;
    liveUpdates.reserve(updates_.size());
    for (auto& u : updates_) (u->removed ? deadUpdates : liveUpdates).push_back(std::move(u));
    updates_.swap(liveUpdates);
    // Puts updates appended during the walk into their priority places; the stable sort keeps
    // equal priorities in order of scheduling.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const std::unique_ptr<Update>& a, const std::unique_ptr<Update>& b) {
                         return a->priority < b->priority;
                     });
}

}  // namespace lb
