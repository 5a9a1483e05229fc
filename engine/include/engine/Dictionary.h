#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace lb {

// String-keyed map of objects that remembers the order keys were first set in; retains every
// value it holds.
class Dictionary : public Object {
public:
    static Dictionary* create();

    size_t count() const { return entries_.size(); }
    // Value for key, or null.
    Object* objectForKey(const std::string& key) const;
    template <class T>
    T* get(const std::string& key) const {
        return static_cast<T*>(objectForKey(key));
    }
    // Sets or replaces the value; a replaced key keeps its place in the order.
    void setObject(Object* value, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects() { entries_.clear(); }
    std::vector<std::string> allKeys() const;

private:
    Dictionary() = default;
    struct Entry {
        std::string key;
        Ref<Object> value;
    };
    std::vector<Entry> entries_;
};

}  // namespace lb
