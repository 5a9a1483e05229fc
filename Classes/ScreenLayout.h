#pragma once

#include "engine/Geometry.h"

namespace lb {
class Node;
}

// How the art meets the screen. Pictures are authored for a screen 1024 art pixels high, with
// everything to be seen or touched inside the middle 576 pixels of a background's 768. A screen
// of 9:16 or wider shows the full height (1024 / screen height art pixels per point); a narrower
// one shows those middle 576 pixels across instead, and more above and below the background,
// where its bleed pictures continue it.
class ScreenLayout {
public:
    // Art pixels, and so a background's height, that span a 9:16 or wider screen's height.
    static constexpr float kArtScreenHeight = 1024.0f;
    // Art pixels across that every screen shows: the middle of each background.
    static constexpr float kSafeArtWidth = 576.0f;

    // The content scale factor (art pixels per point) for a screen of this size in pixels.
    static float contentScaleFor(const lb::Size& frame);
    // The window's size in art pixels at the director's content scale.
    static lb::Size visibleArtSize();
    // The window's rectangle in the space of `node` (the whole window when node is null).
    static lb::Rect visibleRectIn(const lb::Node* node);
    // Scales a node (a line of text) down, never up, so that it is at most maxWidth wide in its
    // parent's space.
    static void fitWidth(lb::Node* node, float maxWidth);
};
