/*
 * Answers questions about the running scene by walking its node tree in drawing order, without
 * reading a pixel back. Callers speak in window pixels with y growing downwards, while the tree
 * works in world space with y growing upwards, so y is flipped on the way in and out. topmostAt
 * runs the recursive probe, drawnOnTopAt climbs from its hit to the parents, and visiblePoint
 * tries candidate pixels through both. liveControls and settled walk the same tree for menu items
 * and for finite actions. No result is kept, so an answer holds only until the scene changes.
 */
#include "ScreenProbe.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/FileWriter.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TransitionScene.h"

namespace hostkit {

using lb::Node;
using lb::Point;
using lb::Rect;

namespace {

float windowHeight() { return lb::Director::shared().getWinSize().height; }

// In a window 960 high, window y 100 becomes world y 860; windowPoint applies the same flip the
// other way.
Point toWorld(const Point& window) { return Point(window.x, windowHeight() - window.y); }

// Whether the node itself puts pixels on the screen (its children aside) at this opacity.
bool draws(const Node* node, int opacity) {
    if (opacity <= 0) return false;
    if (auto* sprite = dynamic_cast<const lb::Sprite*>(node)) return sprite->getTexture() != nullptr;
    // Other kinds of node count as mere containers: they cannot be the hit, though their children
    // can.
    return dynamic_cast<const lb::LayerColor*>(node) || dynamic_cast<const lb::ProgressTimer*>(node);
}

// Whether the node's rectangle, drawn with this node-to-world transform, covers the point.
bool contains(const Node* node, const lb::AffineTransform& world, const Point& at) {
    const lb::Size s = node->getContentSize();
    if (s.width <= 0 || s.height <= 0) return false;
    // Scaled down to nothing (a button still to grow in, a frame still to spin in): no pixels.
    if (std::fabs(world.a * world.d - world.b * world.c) * s.width * s.height < 1) return false;
    // Going back into the node's own space tests a turned or skewed node against its real outline,
    // not its bounding box. The area test above has already ruled out a transform with no inverse.
    const Point local = world.inverted().apply(at);
    return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

// Walks the tree in drawing order (children below zero, the node, the others), keeping the
// last node that draws at the point; transform and opacity are handed down as when drawn.
void probe(const Node* node, const lb::AffineTransform& parentToWorld, const Point& at, int opacity, bool clipped,
           const Node*& hit) {
    if (!node->isVisible()) return;
    const lb::AffineTransform world = parentToWorld.concat(node->nodeToParentTransform());
    // Opacities multiply on a scale of 255: 128 inside 128 gives 128 * 128 / 255 = 64.
    const int own = node->getOpacity() * opacity / 255;
    // Without cascading the children start again from 255, so they can be drawn inside a
    // transparent parent.
    const int down = node->isCascadeOpacityEnabled() ? own : 255;
    // The flag is passed by value, so setting it here shuts out this view and its subtree but not
    // its siblings.
    if (auto* view = dynamic_cast<const lb::ScrollView*>(node))
        if (view->isClippingToBounds() && !view->viewRectInWorld().containsPoint(at)) clipped = true;
    const auto& kids = node->getChildren();
    // The index is shared by both loops, so the children must be sorted by z order: with -1, 0, 2
    // the first loop takes -1 and the second goes on from 0.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i) probe(kids[i].get(), world, at, down, clipped, hit);
    if (!clipped && draws(node, own) && contains(node, world, at)) hit = node;
    for (; i < kids.size(); ++i) probe(kids[i].get(), world, at, down, clipped, hit);
}

// Edges that only touch give an empty result: 0..10 against 10..20 has x0 = x1 = 10 and so size
// zero.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    return x0 < x1 && y0 < y1 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect(x0, y0, 0, 0);
}

}  // namespace

Point windowPoint(const Node* node, const Point& local) {
    const Point w = node->convertToWorldSpace(local);
    return Point(w.x, windowHeight() - w.y);
}

Rect windowRect(const Node* node) {
    const lb::Size s = node->getContentSize();
    const Point corners[] = {windowPoint(node, Point(0, 0)), windowPoint(node, Point(s.width, 0)),
                             windowPoint(node, Point(0, s.height)), windowPoint(node, Point(s.width, s.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect shownRect(const Node* node) {
    Rect r = windowRect(node);
    const float h = windowHeight();
    for (const Node* p = node->getParent(); p; p = p->getParent()) {
        auto* view = dynamic_cast<const lb::ScrollView*>(p);
        if (!view || !view->isClippingToBounds()) continue;
        const Rect v = view->viewRectInWorld();
        // The view is in world space, so its top edge in window pixels comes from maxY: in a
        // window 1000 high, world y 200..600 starts at window y 400.
        r = intersection(r, Rect(v.minX(), h - v.maxY(), v.size.width, v.size.height));
    }
    return r;
}

Rect windowBounds() {
    const lb::Size w = lb::Director::shared().getWinSize();
    return Rect(0, 0, w.width, w.height);
}

const Node* topmostAt(const Point& window) {
    lb::Director& director = lb::Director::shared();
    lb::Scene* scene = director.getRunningScene();
    if (!scene || dynamic_cast<lb::TransitionScene*>(scene)) return nullptr;
    const Node* hit = nullptr;
    probe(scene, lb::AffineTransform::identity(), toWorld(window), 255, false, hit);
    return hit;
}

// The hit is the innermost drawn node, such as a button's picture, so the button itself is found
// among the parents.
bool drawnOnTopAt(const Node* node, const Point& window) {
    for (const Node* n = topmostAt(window); n; n = n->getParent())
        if (n == node) return true;
    return false;
}

std::optional<Point> visiblePoint(const Node* node, int gridSteps) {
    if (!shown(node)) return std::nullopt;
    const lb::Size s = node->getContentSize();
    const Rect screen = windowBounds();
    // Nothing of it inside the window or its grid's view: no need to look closer.
    const Rect part = intersection(shownRect(node), screen);
    if (part.size.width <= 0 || part.size.height <= 0) return std::nullopt;
    auto usable = [&](const Point& p) { return screen.containsPoint(p) && drawnOnTopAt(node, p); };
    const Point centre = windowPoint(node, Point(s.width / 2, s.height / 2));
    if (usable(centre)) return centre;
    std::optional<Point> best;
    float bestDistance = 0;
    // With the default 6 steps this is 7 x 7 points, from 0.04 to 0.96 of each side, and a point
    // on the screen costs a walk of the tree.
    const int n = std::max(2, gridSteps);
    // Grid points a little inside the edges, so that a finger's pixel rounding stays on the node.
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const Point local(s.width * (0.04f + 0.92f * i / n), s.height * (0.04f + 0.92f * j / n));
            const Point p = windowPoint(node, local);
            if (!usable(p)) continue;
            const float d = std::hypot(p.x - centre.x, p.y - centre.y);
            if (!best || d < bestDistance) best = p, bestDistance = d;
        }
    }
    return best;
}

bool shown(const Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

std::vector<lb::MenuItem*> liveControls(Node* root) {
    std::vector<lb::MenuItem*> out;
    auto walk = [&out](auto& self, Node* node) -> void {
        if (!node || !node->isVisible()) return;
        if (auto* item = dynamic_cast<lb::MenuItem*>(node)) {
            auto* menu = dynamic_cast<const lb::Menu*>(item->getParent());
            // shown is asked again because the walk starts at root and has not seen whether root's
            // own parents are visible. An item outside a menu needs only its own flag.
            if (item->isEnabled() && (!menu || menu->isEnabled()) && shown(item)) out.push_back(item);
        }
        const auto& kids = node->getChildren();
        for (size_t i = 0; i < kids.size(); ++i) self(self, kids[i].get());
    };
    walk(walk, root);
    return out;
}

bool settled() {
    lb::Director& director = lb::Director::shared();
    lb::Scene* scene = director.getRunningScene();
    if (!scene || director.getNextScene() || dynamic_cast<lb::TransitionScene*>(scene)) return false;
    // A write on its way may still change the screen when it lands (the day's reward is shown
    // once it is kept).
    if (lb::FileWriter::pendingCount() > 0) return false;
    bool moving = false;
    auto walk = [&moving](auto& self, const Node* node) -> void {
        if (moving) return;
        // Hidden nodes count too: the walk does not look at visibility.
        if (node->numberOfFiniteActions() > 0) {
            moving = true;
            return;
        }
        for (const auto& kid : node->getChildren()) self(self, kid.get());
    };
    walk(walk, scene);
    return !moving;
}

}  // namespace hostkit
