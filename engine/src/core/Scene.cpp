/*
 * Creates an autoreleased scene node with a centred anchor point and the window size current when
 * init runs.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace lb {

Scene* Scene::create() {
    auto* s = new Scene();
    return autoreleased(s, s->init());
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace lb
