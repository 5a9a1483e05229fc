#pragma once

#include "engine/Node.h"

namespace lb {

// Root of what the director shows: the window's size, bottom-left at the origin.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace lb
