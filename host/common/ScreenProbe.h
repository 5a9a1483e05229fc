#pragma once

#include <optional>
#include <vector>

#include "engine/Geometry.h"

namespace lb {
class MenuItem;
class Node;
}  // namespace lb

// What a child sees on the running scene, worked out from the scene graph the way the frame is
// drawn: which node is drawn on top at a window pixel, where a button can be pressed, whether the
// screen has come to rest. Window pixels have their origin at the top-left, as a host's touches.
namespace hostkit {

// Window pixels of a point in a node's space.
lb::Point windowPoint(const lb::Node* node, const lb::Point& local);
// The bounding box, in window pixels, of the node's rectangle (0, 0, content size) as drawn.
lb::Rect windowRect(const lb::Node* node);
// The part of windowRect that the scroll views holding the node let show (empty when scrolled
// out of view).
lb::Rect shownRect(const lb::Node* node);
// The window's rectangle (0, 0, width, height).
lb::Rect windowBounds();

// The node drawn last at a window pixel in the running scene (a picture, a text or a colour
// layer that is shown and not fully transparent, inside the view of any scroll view holding it),
// or null when nothing is drawn there or a transition is running.
const lb::Node* topmostAt(const lb::Point& window);
// Whether the node, or a node inside it, is what is drawn on top at the pixel.
bool drawnOnTopAt(const lb::Node* node, const lb::Point& window);
// A pixel inside the window where the node is drawn on top: its centre when it is, else the
// nearest such pixel of a grid over the node's rectangle. Nothing when the node is covered
// everywhere, hidden or off-screen.
std::optional<lb::Point> visiblePoint(const lb::Node* node, int gridSteps = 6);

// Shown all the way up its parents and part of the running scene.
bool shown(const lb::Node* node);
// The buttons a finger could press now, in tree order: menu items shown, enabled and in an
// enabled menu (whether something covers them is visiblePoint's question).
std::vector<lb::MenuItem*> liveControls(lb::Node* root);

// The screen is at rest: no transition between scenes, and no node of the running scene in
// the middle of an action that ends by itself (a slide, a zoom, a spin, a fade, a timed wait),
// no file write whose completion is still to come; endless idle animations (wobbles, pulses,
// nudges) do not count.
bool settled();

}  // namespace hostkit
