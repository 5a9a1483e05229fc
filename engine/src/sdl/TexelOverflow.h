#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <SDL.h>

namespace lb::detail {

// SDL 2.26's software renderer finds the texel of each pixel of a textured triangle from the
// product of the triangle's area (in quarter pixels, doubled) and its third corner's texel
// position, and keeps that product in a 32-bit int. A large triangle whose third corner lies far
// into its picture (half of a whole-screen quad on a tall phone: about 8 million times 540)
// overflows it, and every pixel then takes a texel from elsewhere, before or past the picture's
// pixels: wrong colours, or a crash when the picture's memory ends at a page boundary.
//
// The products below are those SDL works with: corners cut to whole pixels and doubled, texels
// cut to whole ones, the largest texel row and column pulled in by one, as SDL does.
struct SdlTriangleTerms {
    int64_t area = 0;          // |cross product| of the doubled corners
    int64_t texel[3][2] = {};  // per corner, after SDL's pull-in of the largest ones
};

inline SdlTriangleTerms sdlTriangleTerms(const SDL_Vertex* t, int texW, int texH) {
    SdlTriangleTerms terms;
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = int64_t(static_cast<int>(t[i].position.x)) * 2;
        y[i] = int64_t(static_cast<int>(t[i].position.y)) * 2;
        terms.texel[i][0] = static_cast<int>(t[i].tex_coord.x * static_cast<float>(texW));
        terms.texel[i][1] = static_cast<int>(t[i].tex_coord.y * static_cast<float>(texH));
    }
    for (int axis = 0; axis < 2; ++axis) {
        const int64_t lo = std::min({terms.texel[0][axis], terms.texel[1][axis], terms.texel[2][axis]});
        const int64_t hi = std::max({terms.texel[0][axis], terms.texel[1][axis], terms.texel[2][axis]});
        if (hi > lo)
            for (auto& corner : terms.texel)
                if (corner[axis] == hi) --corner[axis];
    }
    terms.area = std::llabs((x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]));
    return terms;
}

// Whether SDL reads the right texels for the triangle with its corners in this order.
inline bool sdlReadsTexelsRight(const SdlTriangleTerms& terms, int third) {
    constexpr int64_t kIntLimit = INT32_MAX;
    if (terms.area == 0) return true;  // SDL draws nothing
    if (terms.area > kIntLimit) return false;
    const int64_t far = std::max(std::llabs(terms.texel[third][0]), std::llabs(terms.texel[third][1]));
    return far * terms.area <= kIntLimit;
}

// Appends the textured triangle t in a form SDL draws right: as it is; else with its corners
// turned round (the same pixels, SDL's area and edges being the same); else cut in two at the
// middle of its longest side, each half in turn, until the halves are small enough.
inline void appendTexelSafeTriangle(const SDL_Vertex* t, int texW, int texH, std::vector<SDL_Vertex>& out,
                                    int depth = 0) {
    const SdlTriangleTerms terms = sdlTriangleTerms(t, texW, texH);
    for (int third : {2, 0, 1}) {
        if (!sdlReadsTexelsRight(terms, third)) continue;
        // Turned so that corner `third` comes last, keeping the winding.
        for (int k = 1; k <= 3; ++k) out.push_back(t[(third + k) % 3]);
        return;
    }
    if (depth >= 24) return;  // not drawable right at any size that SDL takes
    int a = 0;
    float longest = -1;
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex &p = t[i], &q = t[(i + 1) % 3];
        const float dx = q.position.x - p.position.x, dy = q.position.y - p.position.y;
        if (dx * dx + dy * dy > longest) longest = dx * dx + dy * dy, a = i;
    }
    const SDL_Vertex &p = t[a], &q = t[(a + 1) % 3], &r = t[(a + 2) % 3];
    SDL_Vertex m;
    m.position = {(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2};
    m.tex_coord = {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2};
    auto mid = [](Uint8 u, Uint8 v) { return static_cast<Uint8>((unsigned(u) + unsigned(v) + 1) / 2); };
    m.color = {mid(p.color.r, q.color.r), mid(p.color.g, q.color.g), mid(p.color.b, q.color.b),
               mid(p.color.a, q.color.a)};
    const SDL_Vertex first[3] = {p, m, r}, second[3] = {m, q, r};
    appendTexelSafeTriangle(first, texW, texH, out, depth + 1);
    appendTexelSafeTriangle(second, texW, texH, out, depth + 1);
}

// On the software renderer: when SDL would read wrong texels for one of the textured triangles,
// draws them all itself, in the forms above, one triangle a call (so that SDL pairs none of them
// into a rectangle of its own), and returns true; otherwise draws nothing and returns false.
inline bool drawAroundTexelOverflow(SDL_Renderer* sdl, SDL_Texture* texture, const SDL_Vertex* v, int count,
                                    std::vector<SDL_Vertex>& scratch) {
    if (!texture || count < 3) return false;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH) != 0) return false;
    bool any = false;
    for (int i = 0; i + 3 <= count && !any; i += 3)
        any = !sdlReadsTexelsRight(sdlTriangleTerms(v + i, texW, texH), 2);
    if (!any) return false;
    scratch.clear();
    for (int i = 0; i + 3 <= count; i += 3) appendTexelSafeTriangle(v + i, texW, texH, scratch);
    for (size_t i = 0; i + 3 <= scratch.size(); i += 3)
        SDL_RenderGeometry(sdl, texture, scratch.data() + i, 3, nullptr, 0);
    return true;
}

}  // namespace lb::detail
