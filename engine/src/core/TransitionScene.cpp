/*
 * Stands in as the running scene while another takes over. onEnter shuts off touch and key
 * dispatch, enters the incoming scene and starts the clock; update adds up time until finish asks
 * the Director to put the incoming scene in place. onExit then opens input again and completes the
 * exit of the outgoing scene.
 */
#include "engine/TransitionScene.h"

#include <algorithm>

#include "engine/Director.h"

namespace lb {

TransitionScene* TransitionScene::create(float durationSeconds, Scene* inScene) {
    auto* t = new TransitionScene();
    return autoreleased(t, t->initWithDuration(durationSeconds, inScene));
}

bool TransitionScene::initWithDuration(float durationSeconds, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    duration_ = std::max(0.0f, durationSeconds);
    inScene_ = inScene;
    outScene_ = Director::shared().getRunningScene();
    // A change to the scene that is already running is refused. With no running scene outScene_
    // stays null, which the other methods allow for.
    if (outScene_.get() == inScene) return false;
    return true;
}

float TransitionScene::progress() const {
    // A zero duration counts as complete and is never divided by. With a duration of 2, an elapsed
    // time of 0.5 gives 0.25 and one of 3 is held at 1.
    if (duration_ <= 0) return 1;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::shared().getTouchDispatcher().setDispatchEvents(false);
    Director::shared().getKeypadDispatcher().setDispatchEvents(false);
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    elapsed_ = 0;
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The small tolerance ends the transition on this frame when the summed steps fall just short
    // of the duration.
    if (elapsed_ + 1e-6 >= duration_) finish(dt);
}

void TransitionScene::finish(float dt) {
    (void)dt;
    if (finished_) return;
    finished_ = true;
    resetScenes();
    Director::shared().replaceScene(inScene_);
}

void TransitionScene::resetScenes() {
    for (Scene* s : {inScene_.get(), outScene_.get()}) {
        if (!s) continue;
        s->setVisible(true);
        s->setPosition(Point(0, 0));
        s->setScale(1);
        s->setRotation(0);
    }
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::shared().getTouchDispatcher().setDispatchEvents(true);
    Director::shared().getKeypadDispatcher().setDispatchEvents(true);
    // onEnter only told the outgoing scene that its exit had begun, so the real exit and the
    // cleanup are due here.
    if (outScene_) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    outScene_.reset();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                            uint8_t parentOpacity) {
    // Plain hand-over: the old scene until the time is up. Subclasses draw the effect.
    if (outScene_) outScene_->visit(renderer, parentToWorld, parentOpacity);
    else inScene_->visit(renderer, parentToWorld, parentOpacity);
}

}  // namespace lb
