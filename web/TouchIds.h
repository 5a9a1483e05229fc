#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace web {

// Gives every finger on the screen (and the mouse, while its button is down) the engine touch
// id it keeps until it lifts: the smallest id not in use, so a lone finger is always touch 0.
// Pointer keys are the browser's: SDL's finger ids, and kMouse for the mouse.
class TouchIds {
public:
    static constexpr int64_t kMouse = INT64_MIN;

    // The id of a pointer that went down; -1 when it is down already (a repeated press).
    int press(int64_t pointer);
    // The id of a pointer that is down; -1 when it is not.
    int find(int64_t pointer) const;
    // The id of a pointer that lifted (free for the next one); -1 when it was not down.
    int release(int64_t pointer);
    bool isDown(int64_t pointer) const { return ids_.count(pointer) != 0; }
    size_t downCount() const { return ids_.size(); }

private:
    std::map<int64_t, int> ids_;
};

}  // namespace web
