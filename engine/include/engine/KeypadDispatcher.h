#pragma once

#include <vector>

namespace lb {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Hands the back and menu keys to every registered delegate, in order of registration.
class KeypadDispatcher {
public:
    enum Key { Back = 4, Menu = 82 };
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates() { delegates_.clear(); }
    bool isRegistered(KeypadDelegate* delegate) const;
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    // Returns true when a delegate received the key.
    bool dispatchKey(int keyCode);

private:
    std::vector<KeypadDelegate*> delegates_;
    bool enabled_ = true;
};

}  // namespace lb
