/*
 * Actions that run over time, alone or combined. An action is started on a node, where it notes
 * the node's current state, then driven by step() with seconds or by update() with progress from 0
 * to 1, and finally stopped. The combining actions pass these calls to their children; their
 * step() returns the seconds left unused, which lets a following action begin within the same
 * frame. The simple actions compute each value from the noted start state and the progress, not
 * from the previous frame.
 */
#include "engine/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace lb {

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    return autoreleased(s, s->init(actions));
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) return false;
        actions_.emplace_back(a);
        total += a->getDuration();
    }
    // startWithTarget() reads the first child without a check, so an empty list has to fail here.
    if (actions_.empty()) return false;
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    index_ = 0;
    actions_[0]->startWithTarget(target);
    running_ = true;
}

void Sequence::stop() {
    // running_ says whether the child at index_ has been started. It is false between two
    // children, so one that step() or update() has already stopped is not stopped again.
    if (running_ && index_ < actions_.size()) actions_[index_]->stop();
    running_ = false;
    ActionInterval::stop();
}

// Time that a finished child did not use goes to the next one in the same call: with children of 1
// s and 2 s, a first step of 1.5 s ends the first and gives 0.5 s to the second. Zero is returned
// while a child is still busy, because it has used everything.
double Sequence::step(double dt) {
    elapsed_ += dt;
    double left = dt;
    while (index_ < actions_.size()) {
        FiniteTimeAction* current = actions_[index_];
        if (!running_) {
            // A child starts only when its turn comes, so it notes the node's state as the
            // children before it left it.
            current->startWithTarget(target_);
            running_ = true;
        }
        left = current->step(left);
        if (!current->isDone()) return 0;
        current->stop();
        running_ = false;
        ++index_;
    }
    done_ = true;
    return left;
}

void Sequence::update(float t) {
    // Driven by progress (an easing around the sequence): finish every step whose end lies
    // before t, then place the current step.
    double now = static_cast<double>(t) * duration_;
    // index_ only moves forward: when t falls back, finished children are not reopened, and the
    // current child gets a negative progress if now lies before its start.
    while (index_ < actions_.size()) {
        FiniteTimeAction* current = actions_[index_];
        if (!running_) {
            current->startWithTarget(target_);
            running_ = true;
        }
        double startTime = 0;
        for (size_t i = 0; i < index_; ++i) startTime += actions_[i]->getDuration();
        double endTime = startTime + current->getDuration();
        bool last = index_ + 1 == actions_.size();
        // The last child is closed only when t reaches 1, even if now has already arrived at its
        // end. With children of 1 s and 3 s and t at 0.5, now is 2: the first child is completed
        // and the second is placed at (2 - 1) / 3, about 0.33.
        if (now >= endTime && !(last && t < 1.0f)) {
            current->update(1.0f);
            current->stop();
            running_ = false;
            ++index_;
            continue;
        }
        // A child without duration counts as complete, which also avoids a division by zero.
        float local = current->getDuration() > 0
                          ? static_cast<float>((now - startTime) / current->getDuration())
                          : 1.0f;
        current->update(local);
        return;
    }
}

// Reverses each child as well as their order. One child that cannot be reversed makes the whole
// result null.
FiniteTimeAction* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = new Spawn();
    // The children run side by side, so the duration is that of the longest one, not the sum.
    float longest = 0;
    bool ok = actions.size() > 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) ok = false;
        else {
            s->actions_.emplace_back(a);
            longest = std::max(longest, a->getDuration());
        }
    }
    s->initWithDuration(longest);
    return autoreleased(s, ok);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& a : actions_)
        if (!a->isDone() || a->getTarget()) a->stop();
    ActionInterval::stop();
}

// Each unfinished child gets the full dt. Once all are done, the time past the longest child is
// returned: with children of 1 s and 2 s and 2.25 s elapsed, that is 0.25 s.
double Spawn::step(double dt) {
    elapsed_ += dt;
    bool all = true;
    for (auto& a : actions_) {
        if (a->isDone()) continue;
        a->step(dt);
        if (a->isDone()) a->stop();
        else all = false;
    }
    if (!all) return 0;
    done_ = true;
    return std::max(0.0, elapsed_ - duration_);
}

void Spawn::update(float t) {
    for (auto& a : actions_) {
        float d = a->getDuration();
        // Progress is rescaled to the child's own duration and capped. In a spawn of 2 s at t 0.5,
        // a child of 1 s is complete while one of 2 s is halfway.
        float local = d > 0 ? std::min(1.0f, t * duration_ / d) : 1.0f;
        a->update(local);
    }
}

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    // With zero rounds there would be nothing to run, so that fails just like a null action.
    bool ok = action != nullptr && times > 0;
    if (ok) {
        r->inner_ = action;
        r->times_ = times;
        r->initWithDuration(action->getDuration() * times);
    }
    return autoreleased(r, ok);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round the inner action has already been stopped by step() or update().
    if (count_ < times_) inner_->stop();
    ActionInterval::stop();
}

// Unused time flows into the next round: for an inner action of 1 s repeated 3 times, a first step
// of 2.5 s completes two rounds and takes the third to 0.5 s. Each round starts the inner action
// anew, so a relative move continues from where the last one ended.
double Repeat::step(double dt) {
    elapsed_ += dt;
    double left = dt;
    while (true) {
        left = inner_->step(left);
        if (!inner_->isDone()) return 0;
        inner_->stop();
        if (++count_ >= times_) {
            done_ = true;
            return left;
        }
        inner_->startWithTarget(target_);
        // An instant inner action repeats once per frame at most.
        if (inner_->getDuration() <= 0) return 0;
    }
}

void Repeat::update(float t) {
    double cycles = static_cast<double>(t) * times_;
    unsigned whole = static_cast<unsigned>(std::floor(cycles));
    // Catches up on whole rounds before placing the current one. With 4 rounds and t at 0.6,
    // cycles is 2.4: two rounds are completed and the third is put at 0.4.
    while (count_ < whole && count_ < times_) {
        inner_->update(1.0f);
        inner_->stop();
        ++count_;
        if (count_ < times_) inner_->startWithTarget(target_);
    }
    if (count_ < times_) inner_->update(static_cast<float>(cycles - whole));
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* r = new RepeatForever();
    bool ok = action != nullptr;
    if (ok) r->inner_ = action;
    return autoreleased(r, ok);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// This action never marks itself done and always reports no time left, so a sequence does not get
// past it; it runs until stop() is called.
double RepeatForever::step(double dt) {
    double left = dt;
    while (true) {
        left = inner_->step(left);
        if (!inner_->isDone()) return 0;
        inner_->stop();
        inner_->startWithTarget(target_);
        // An instant inner action uses up no time, so without the duration test this loop could go
        // on forever.
        if (inner_->getDuration() <= 0 || left <= 0) return 0;
    }
}

// ---------------------------------------------------------------- simple actions

DelayTime* DelayTime::create(float seconds) {
    auto* d = new DelayTime();
    return autoreleased(d, d->initWithDuration(seconds));
}

MoveBy* MoveBy::create(float seconds, const Point& delta) {
    auto* m = new MoveBy();
    m->initWithDuration(seconds);
    m->delta_ = delta;
    return autoreleased(m, true);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // The position is set from the noted start, so any other change made to it while the action
    // runs is overwritten by the next update.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

FiniteTimeAction* MoveBy::reverse() const {
    return create(duration_, Point(-delta_.x, -delta_.y));
}

MoveTo* MoveTo::create(float seconds, const Point& position) {
    auto* m = new MoveTo();
    m->initWithDuration(seconds);
    m->end_ = position;
    return autoreleased(m, true);
}

void MoveTo::startWithTarget(Node* target) {
    // The base call must come first: it notes start_, from which the delta to the fixed end is
    // then taken. The update of MoveBy does the rest.
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float seconds, float scale) { return create(seconds, scale, scale); }

ScaleTo* ScaleTo::create(float seconds, float sx, float sy) {
    auto* s = new ScaleTo();
    s->initWithDuration(seconds);
    s->endX_ = sx;
    s->endY_ = sy;
    return autoreleased(s, true);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // The end values are set directly, so rounding in the interpolation leaves no error and a
    // progress above 1 does not overshoot.
    if (t >= 1.0f) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float seconds, float scale) { return create(seconds, scale, scale); }

ScaleBy* ScaleBy::create(float seconds, float sx, float sy) {
    auto* s = new ScaleBy();
    s->initWithDuration(seconds);
    s->byX_ = sx;
    s->byY_ = sy;
    return autoreleased(s, true);
}

void ScaleBy::startWithTarget(Node* target) {
    // The factors apply to the start scale, which the base call has to note first: a scale of 2
    // with a factor of 1.5 ends at 3.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

FiniteTimeAction* ScaleBy::reverse() const {
    // A factor of 0 has no inverse. The null result also makes the reverse of an enclosing
    // sequence null.
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(duration_, 1 / byX_, 1 / byY_);
}

RotateTo* RotateTo::create(float seconds, float degrees) {
    auto* r = new RotateTo();
    r->initWithDuration(seconds);
    r->end_ = degrees;
    return autoreleased(r, true);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // Turns the short way across the 0 mark: from 350 to 10 the difference of -340 becomes 20, and
    // the node ends at 370, the same direction as 10.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(t >= 1.0f ? start_ + diff_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float seconds, float degrees) {
    auto* r = new RotateBy();
    r->initWithDuration(seconds);
    r->angle_ = degrees;
    return autoreleased(r, true);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not wrapped, so 720 makes two full turns.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
    auto* f = new FadeTo();
    f->initWithDuration(seconds);
    f->to_ = opacity;
    return autoreleased(f, true);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = from_ + (static_cast<float>(to_) - from_) * t;
    // Progress below 0 can carry v out of range (from 200 to 100 at t -1 it is 300), and
    // converting such a float to uint8_t is undefined.
    v = std::max(0.0f, std::min(255.0f, v));
    target_->setOpacity(static_cast<uint8_t>(t >= 1.0f ? to_ : v));
}

FadeIn* FadeIn::create(float seconds) {
    auto* f = new FadeIn();
    f->initWithDuration(seconds);
    f->to_ = 255;
    return autoreleased(f, true);
}

void FadeIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins at the current opacity, not at 0, so a node that is already opaque shows no
    // change.
    from_ = target->getOpacity();
    to_ = 255;
}

// The reverse fades to 0, not back to the opacity the node had before.
FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float seconds) {
    auto* f = new FadeOut();
    f->initWithDuration(seconds);
    f->to_ = 0;
    return autoreleased(f, true);
}

void FadeOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
    to_ = 0;
}

FiniteTimeAction* FadeOut::reverse() const { return FadeIn::create(duration_); }

TintTo* TintTo::create(float seconds, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo();
    a->initWithDuration(seconds);
    a->to_ = Color3B(r, g, b);
    return autoreleased(a, true);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    auto mix = [t](uint8_t a, uint8_t b) {
        // Capping t holds the end colour when progress overshoots. The result is rounded, not cut
        // off: from 10 to 20 at t 0.46 the value 14.6 becomes 15.
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * std::min(1.0f, t)));
    };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

Blink* Blink::create(float seconds, unsigned times) {
    auto* b = new Blink();
    b->initWithDuration(seconds);
    // A count of 0 is raised to 1 because update() divides by it.
    b->times_ = times == 0 ? 1 : times;
    return autoreleased(b, true);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // An action cut short may have the node hidden at that moment, so the visibility noted at the
    // start is put back.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.0f / times_;
    float m = std::fmod(t, slice);
    // Each blink hides the node in its first half and shows it in its second. With 2 blinks a
    // slice is 0.5: at t 0.1 the node is hidden, at 0.3 visible.
    target_->setVisible(m > slice / 2);
}

}  // namespace lb
