#include "engine/Action.h"

#include <algorithm>

namespace lb {
namespace {
// Frame times are sums of floats: let an action end on the frame that reaches its duration
// within rounding, instead of one frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float seconds) {
    duration_ = seconds < 0 ? 0 : seconds;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

double ActionInterval::step(double dt) {
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0f);
        done_ = true;
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    executed_ = false;
}

double ActionInstant::step(double dt) {
    update(1.0f);
    done_ = true;
    return dt;
}

void ActionInstant::update(float t) {
    (void)t;
    if (!executed_) {
        executed_ = true;
        execute();
    }
}

}  // namespace lb
