#pragma once

#include <functional>

namespace lb {
class Display;
}

namespace web {

// Draws and shows one frame of the game on the display (lb::entry::render(), then present).
using FrameDrawer = std::function<void(lb::Display& display)>;

// Starts the browser program: reads the page address's options, loads the kept files, then runs
// the game from the browser's frame callback. A drawer given replaces the plain drawing of each
// frame (a benchmark times it); returns at once, the page's event loop does the rest.
int runWebApp(FrameDrawer drawFrame = nullptr);

}  // namespace web
