/*
 * An ordered list of counted references to objects. Indexes past the end are tolerated: reading
 * gives null, inserting appends, and removing, exchanging or replacing does nothing.
 */
#include "engine/Array.h"

namespace lb {

Array* Array::create() { return autoreleased(new Array(), true); }

Array* Array::createWithCapacity(size_t capacity) {
    Array* a = create();
    a->items_.reserve(capacity);
    return a;
}

Object* Array::objectAtIndex(size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

// Compares addresses, so an equal but separate object is not found; -1 means absent.
long Array::indexOfObject(Object* o) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == o) return static_cast<long>(i);
    return -1;
}

void Array::addObject(Object* o) { items_.emplace_back(o); }

void Array::insertObject(Object* o, size_t index) {
    if (index > items_.size()) index = items_.size();
    items_.insert(items_.begin() + static_cast<long>(index), Ref<Object>(o));
}

void Array::removeObjectAtIndex(size_t index) {
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<long>(index));
}

// Takes out the first occurrence only: removing a from a, b, a leaves b, a.
void Array::removeObject(Object* o) {
    long i = indexOfObject(o);
    if (i >= 0) removeObjectAtIndex(static_cast<size_t>(i));
}

void Array::exchangeObjectAtIndex(size_t i, size_t j) {
    if (i < items_.size() && j < items_.size()) std::swap(items_[i], items_[j]);
}

void Array::replaceObjectAtIndex(size_t index, Object* o) {
    if (index < items_.size()) items_[index] = o;
}

}  // namespace lb
