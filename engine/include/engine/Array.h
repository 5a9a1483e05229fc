#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace lb {

// Ordered list of objects; retains every element it holds.
class Array : public Object {
public:
    static Array* create();
    static Array* createWithCapacity(size_t capacity);

    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Element at index, or null when out of range.
    Object* objectAtIndex(size_t index) const;
    template <class T>
    T* at(size_t index) const {
        return static_cast<T*>(objectAtIndex(index));
    }
    Object* lastObject() const { return items_.empty() ? nullptr : items_.back().get(); }
    bool containsObject(Object* o) const { return indexOfObject(o) >= 0; }
    // Index of the first occurrence, or -1.
    long indexOfObject(Object* o) const;

    void addObject(Object* o);
    void insertObject(Object* o, size_t index);
    void removeObjectAtIndex(size_t index);
    void removeObject(Object* o);
    void removeAllObjects() { items_.clear(); }
    void exchangeObjectAtIndex(size_t i, size_t j);
    void replaceObjectAtIndex(size_t index, Object* o);

    std::vector<Ref<Object>>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref<Object>>::const_iterator end() const { return items_.end(); }

private:
    Array() = default;
    std::vector<Ref<Object>> items_;
};

}  // namespace lb
