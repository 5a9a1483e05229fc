#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace lb {

// Reference-counted base of every engine and game object. A new object holds one reference
// owned by its creator; create(...) functions hand that reference to the autorelease pool, so
// an object nobody retains is freed when the pool drains after the frame.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Gives one reference to the current autorelease pool.
    Object* autorelease();
    unsigned referenceCount() const { return refs_; }

    // Number of objects alive in the process (tests use it to find leaks).
    static long liveObjects();

    // Shared flag that turns false when this object is destroyed (what WeakRef watches).
    std::shared_ptr<const bool> aliveFlag() const;

private:
    unsigned refs_ = 1;
    mutable std::shared_ptr<bool> alive_;
};

// Non-owning pointer that knows when its object is gone.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : p_(p), alive_(p ? p->aliveFlag() : nullptr) {}  // NOLINT
    T* get() const { return (alive_ && *alive_) ? p_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* p_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

// Holds the references given by autorelease() until drain(); the director drains after every
// frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    void add(Object* object);
    // Releases every object added so far (objects released here may add more; those go too).
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Object*> objects_;
};

// Finishes a create(...): on success hands the creator's reference to the pool, on failure
// destroys the half-made object and yields null.
template <class T>
T* autoreleased(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace lb
