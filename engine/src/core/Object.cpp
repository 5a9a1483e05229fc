#include "engine/Object.h"

#include <atomic>
#include <cassert>

namespace lb {
namespace {
std::atomic<long> gLiveObjects{0};
}

Object::Object() { ++gLiveObjects; }

Object::~Object() {
    if (alive_) *alive_ = false;
    --gLiveObjects;
}

void Object::retain() { ++refs_; }

void Object::release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

long Object::liveObjects() { return gLiveObjects.load(); }

std::shared_ptr<const bool> Object::aliveFlag() const {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

AutoreleasePool& AutoreleasePool::shared() {
    // Never destroyed: objects still waiting at exit stay reachable instead of being dropped
    // by a destructor that runs in no particular order among the other singletons.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Object* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may free objects whose destructors autorelease others; keep going until empty.
    while (!objects_.empty()) {
        std::vector<Object*> batch;
        batch.swap(objects_);
        for (Object* o : batch) o->release();
    }
}

}  // namespace lb
