#pragma once

#include <utility>

namespace lb {

// Retaining holder for members: keeps one reference to what it points at and drops it when
// reassigned or destroyed, so no class writes retain/release pairs by hand.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p) : p_(p) {  // NOLINT: implicit on purpose, members are assigned raw pointers
        if (p_) p_->retain();
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    ~Ref() { reset(); }

    Ref& operator=(T* p) {
        if (p) p->retain();
        T* old = p_;
        p_ = p;
        if (old) old->release();
        return *this;
    }
    Ref& operator=(const Ref& o) { return *this = o.p_; }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }

    void reset() { *this = static_cast<T*>(nullptr); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }  // NOLINT
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace lb
