/*
 * Maps a rectangle through an affine transform and returns the upright box around the result.
 */
#include "engine/Geometry.h"

#include <algorithm>

namespace lb {

Rect AffineTransform::applyToRect(const Rect& r) const {
    Point p[4] = {apply(Point(r.minX(), r.minY())), apply(Point(r.maxX(), r.minY())),
                  apply(Point(r.minX(), r.maxY())), apply(Point(r.maxX(), r.maxY()))};
    // Rotation can make any corner the extreme: a unit square turned 45 degrees gives a box about
    // 1.41 wide.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace lb
