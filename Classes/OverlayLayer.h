#pragma once

#include "engine/Director.h"
#include "engine/Layer.h"

// Sets up what every overlay of the game is: a colour layer of the window's size, black at
// opacity 0 (fully transparent), touches on in the ordinary non-swallowing mode, at (0, 0).
inline bool initOverlayLayer(lb::LayerColor* layer) {
    const lb::Size win = lb::Director::shared().getWinSize();
    if (!layer->initWithColor(lb::Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    layer->setTouchEnabled(true);
    layer->setPosition(lb::Point(0, 0));
    return true;
}
