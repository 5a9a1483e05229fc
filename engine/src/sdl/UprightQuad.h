#pragma once

#include <cmath>

#include <SDL.h>

namespace lb::detail {

// Whether six vertices (two triangles) lie on the corners of one upright rectangle.
inline bool isAxisAlignedQuad(const SDL_Vertex* v) {
    const float x0 = v[0].position.x, y0 = v[0].position.y;
    float x1 = x0, y1 = y0;
    for (int i = 1; i < 6; ++i) {
        if (std::fabs(v[i].position.x - x0) > 0.01f) x1 = v[i].position.x;
        if (std::fabs(v[i].position.y - y0) > 0.01f) y1 = v[i].position.y;
    }
    for (int i = 0; i < 6; ++i) {
        const bool onX = std::fabs(v[i].position.x - x0) <= 0.01f || std::fabs(v[i].position.x - x1) <= 0.01f;
        const bool onY = std::fabs(v[i].position.y - y0) <= 0.01f || std::fabs(v[i].position.y - y1) <= 0.01f;
        if (!onX || !onY) return false;
    }
    return true;
}

// An upright rectangle whose texture runs across it (turned a quarter), which SDL's software
// renderer would copy unturned when both triangles go in one call.
inline bool isQuarterTurned(const SDL_Vertex* v) {
    if (!isAxisAlignedQuad(v)) return false;
    for (int i = 0; i < 6; ++i) {
        for (int j = i + 1; j < 6; ++j) {
            const bool sameRow = std::fabs(v[i].position.y - v[j].position.y) <= 0.01f;
            const bool sameColumn = std::fabs(v[i].position.x - v[j].position.x) <= 0.01f;
            // Along a row the texture must move across, along a column down; not the other way.
            if (sameRow && !sameColumn && v[i].tex_coord.x == v[j].tex_coord.x &&
                v[i].tex_coord.y != v[j].tex_coord.y)
                return true;
            if (sameColumn && !sameRow && v[i].tex_coord.y == v[j].tex_coord.y &&
                v[i].tex_coord.x != v[j].tex_coord.x)
                return true;
        }
    }
    return false;
}

}  // namespace lb::detail
