/*
 * Wraps an interval action so that its progress follows a curve. The Ease keeps the time, and its
 * update() bends the even progress before handing it on. The inner action is started and stopped
 * along with it but not stepped, so its own elapsed time plays no part.
 */
#include "engine/EaseActions.h"

#include "engine/Easing.h"

namespace lb {

Ease* Ease::create(ActionInterval* inner, Curve curve) {
    auto* e = new Ease();
    bool ok = inner != nullptr;
    if (ok) {
        // Read once: a later change to the inner action's duration does not reach the Ease.
        e->initWithDuration(inner->getDuration());
        e->inner_ = inner;
        e->curve_ = std::move(curve);
    }
    return autoreleased(e, ok);
}

Ease* Ease::sineIn(ActionInterval* a) { return create(a, easing::sineIn); }
Ease* Ease::sineOut(ActionInterval* a) { return create(a, easing::sineOut); }
Ease* Ease::sineInOut(ActionInterval* a) { return create(a, easing::sineInOut); }
Ease* Ease::backIn(ActionInterval* a) { return create(a, easing::backIn); }
Ease* Ease::backOut(ActionInterval* a) { return create(a, easing::backOut); }
Ease* Ease::backInOut(ActionInterval* a) { return create(a, easing::backInOut); }
Ease* Ease::bounceIn(ActionInterval* a) { return create(a, easing::bounceIn); }
Ease* Ease::bounceOut(ActionInterval* a) { return create(a, easing::bounceOut); }
Ease* Ease::bounceInOut(ActionInterval* a) { return create(a, easing::bounceInOut); }
Ease* Ease::elasticIn(ActionInterval* a, float p) {
    // The period is captured by value, since the curve is used long after this call returns.
    return create(a, [p](float t) { return easing::elasticIn(t, p); });
}
Ease* Ease::elasticOut(ActionInterval* a, float p) {
    return create(a, [p](float t) { return easing::elasticOut(t, p); });
}
Ease* Ease::elasticInOut(ActionInterval* a, float p) {
    return create(a, [p](float t) { return easing::elasticInOut(t, p); });
}
Ease* Ease::exponentialIn(ActionInterval* a) { return create(a, easing::exponentialIn); }
Ease* Ease::exponentialOut(ActionInterval* a) { return create(a, easing::exponentialOut); }

void Ease::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Ease::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The end is forced to exactly 1 because a curve may miss it: exponentialIn(1) gives 0.999, which
// would leave the target just short. Before that, back and elastic curves pass values outside 0 to
// 1 to the inner action.
void Ease::update(float t) { inner_->update(t >= 1.0f ? 1.0f : curve_(t)); }

}  // namespace lb
