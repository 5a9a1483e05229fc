/*
 * Relates the window's size in points to art pixels, and fits nodes to widths.
 */
#include "ScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Node.h"

using namespace lb;

float ScreenLayout::contentScaleFor(const Size& frame) {
    if (frame.width <= 0 || frame.height <= 0) return 1;
    // The larger ratio wins, so neither limit is cut: 1080 x 2400 gives max(0.427, 0.533) = 0.533,
    // which shows 576 x 1280 art pixels.
    return std::max(kArtScreenHeight / frame.height, kSafeArtWidth / frame.width);
}

Size ScreenLayout::visibleArtSize() {
    const Director& d = Director::shared();
    const float f = d.getContentScaleFactor();
    const Size win = d.getWinSize();
    return Size(win.width * f, win.height * f);
}

Rect ScreenLayout::visibleRectIn(const Node* node) {
    const Size win = Director::shared().getWinSize();
    if (!node) return Rect(0, 0, win.width, win.height);
    const Point a = node->convertToNodeSpace(Point(0, 0));
    const Point b = node->convertToNodeSpace(Point(win.width, win.height));
    // Taking minimum and absolute difference keeps the size positive when the node is flipped.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void ScreenLayout::fitWidth(Node* node, float maxWidth) {
    if (!node || maxWidth <= 0) return;
    const float width = node->getContentSize().width * node->getScaleX();
    // Width already includes the current scale: 200 wide at scale 0.5 with a limit of 150 gives
    // 0.375.
    if (width > maxWidth) node->setScale(node->getScaleX() * maxWidth / width);
}
