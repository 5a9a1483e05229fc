/*
 * Passes the Back and Menu keys to the registered delegates in the order they were added and
 * reports whether one received the key. Delegates are kept as raw pointers, so each must be
 * removed before it is destroyed.
 */
#include "engine/KeypadDispatcher.h"

#include <algorithm>

namespace lb {

void KeypadDispatcher::addDelegate(KeypadDelegate* d) {
    if (d && !isRegistered(d)) delegates_.push_back(d);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* d) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), d), delegates_.end());
}

bool KeypadDispatcher::isRegistered(KeypadDelegate* d) const {
    return std::find(delegates_.begin(), delegates_.end(), d) != delegates_.end();
}

bool KeypadDispatcher::dispatchKey(int keyCode) {
    if (!enabled_ || (keyCode != Back && keyCode != Menu)) return false;
    // A handler may change the list, so the loop walks a copy; a delegate added meanwhile waits
    // for the next key.
    std::vector<KeypadDelegate*> snapshot = delegates_;
    bool delivered = false;
    for (KeypadDelegate* d : snapshot) {
        if (!isRegistered(d)) continue;  // removed by an earlier handler
        delivered = true;
        if (keyCode == Back) d->keyBackClicked();
        else d->keyMenuClicked();
    }
    return delivered;
}

}  // namespace lb
