/*
 * A map from pointer to touch id: press adds an entry, find reads it, and release erases it and so
 * frees the id.
 */
#include "TouchIds.h"

#include <set>

namespace web {

int TouchIds::press(int64_t pointer) {
    if (ids_.count(pointer)) return -1;
    std::set<int> used;
    for (const auto& entry : ids_) used.insert(entry.second);
    // With 0 and 2 in use, the search stops at 1.
    int id = 0;
    while (used.count(id)) ++id;
    ids_[pointer] = id;
    return id;
}

int TouchIds::find(int64_t pointer) const {
    auto found = ids_.find(pointer);
    return found == ids_.end() ? -1 : found->second;
}

int TouchIds::release(int64_t pointer) {
    auto found = ids_.find(pointer);
    if (found == ids_.end()) return -1;
    const int id = found->second;
    ids_.erase(found);
    return id;
}

}  // namespace web
