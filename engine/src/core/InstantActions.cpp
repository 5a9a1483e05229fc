/*
 * Actions that do all their work in one execute() call: they change the target's visibility,
 * position or place in the tree, or run a callback. Those that change the node do nothing when
 * there is no target.
 */
#include "engine/InstantActions.h"

#include "engine/Node.h"

namespace lb {

Show* Show::create() { return autoreleased(new Show(), true); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide(), true); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Point& position) {
    auto* p = new Place();
    p->position_ = position;
    return autoreleased(p, true);
}
void Place::execute() {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf(), true); }
void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(true);
}

CallFunc* CallFunc::create(std::function<void()> fn, Object* keepAlive) {
    auto* c = new CallFunc();
    c->fn_ = std::move(fn);
    c->keepAlive_ = keepAlive;
    return autoreleased(c, true);
}
void CallFunc::execute() {
    // The local reference holds the object until fn_ returns, even if the callback makes this
    // action let go of keepAlive_.
    Ref<Object> keep = keepAlive_;
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn, Object* keepAlive) {
    auto* c = new CallFuncN();
    c->fn_ = std::move(fn);
    c->keepAlive_ = keepAlive;
    return autoreleased(c, true);
}
void CallFuncN::execute() {
    Ref<Object> keep = keepAlive_;
    // The callback gets target_ as it stands, null included.
    if (fn_) fn_(target_);
}

}  // namespace lb
