#include "engine/Renderer.h"

namespace lb {

void Renderer::fillQuad(const Point c[4], const Color4B& color, BlendMode blend) {
    // Corners in order bottom-left, bottom-right, top-right, top-left.
    Vertex v[6];
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        v[i].x = c[order[i]].x;
        v[i].y = c[order[i]].y;
        v[i].color = color;
    }
    drawTriangles(nullptr, v, 6, blend);
}

}  // namespace lb
