/*
 * Changes the pace of an interval action by wrapping it in another one. The wrapper inherits
 * step(), so its own elapsed time drives update(), where the curve can reshape progress for the
 * wrapped action.
 */
#pragma once

#include <functional>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace lb {

// Runs an interval action along an easing curve.
class Ease : public ActionInterval {
public:
    using Curve = std::function<float(float)>;
    static Ease* create(ActionInterval* inner, Curve curve);

    static Ease* sineIn(ActionInterval* inner);
    static Ease* sineOut(ActionInterval* inner);
    static Ease* sineInOut(ActionInterval* inner);
    static Ease* backIn(ActionInterval* inner);
    static Ease* backOut(ActionInterval* inner);
    static Ease* backInOut(ActionInterval* inner);
    static Ease* bounceIn(ActionInterval* inner);
    static Ease* bounceOut(ActionInterval* inner);
    static Ease* bounceInOut(ActionInterval* inner);
    // A Curve takes progress alone, so the period has to be fixed when the action is created.
    static Ease* elasticIn(ActionInterval* inner, float period = 0.3f);
    static Ease* elasticOut(ActionInterval* inner, float period = 0.3f);
    static Ease* elasticInOut(ActionInterval* inner, float period = 0.3f);
    static Ease* exponentialIn(ActionInterval* inner);
    static Ease* exponentialOut(ActionInterval* inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    // Held by reference count, so the wrapped action lives at least as long as this wrapper.
    Ref<ActionInterval> inner_;
    Curve curve_;
};

}  // namespace lb
