/*
 * Maps text keys to objects in a plain list searched from the front, so keys keep the order in
 * which they were first set and a lookup takes longer as entries grow.
 */
#include "engine/Dictionary.h"

namespace lb {

Dictionary* Dictionary::create() { return autoreleased(new Dictionary(), true); }

Object* Dictionary::objectForKey(const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return e.value.get();
    return nullptr;
}

// Null removes the key instead of storing an empty entry. A key already present keeps its place
// and only its value changes.
void Dictionary::setObject(Object* value, const std::string& key) {
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    for (Entry& e : entries_) {
        if (e.key == key) {
            e.value = value;
            return;
        }
    }
    entries_.push_back({key, Ref<Object>(value)});
}

void Dictionary::removeObjectForKey(const std::string& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            entries_.erase(it);
            return;
        }
    }
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
}

}  // namespace lb
