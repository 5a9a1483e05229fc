#pragma once

namespace lb {
class Scene;
}

namespace desktop {

// A scene that shows the engine at work (pictures, text, a menu, actions), for builds without
// the game.
lb::Scene* createDemoScene();

}  // namespace desktop
