// A picture scaled a band of rows at a time is, pixel for pixel, what SDL's software scaling
// makes of it whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "media/LinearStretch.h"

namespace {

using lb::detail::LinearStretch;
using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface noise(int w, int h, uint32_t seed) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
              SDL_FreeSurface);
    for (int y = 0; s && y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < w * 4; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Mostly extremes (where a rounding off by one shows in every channel), some noise.
            row[x] = (seed >> 28) < 5 ? 255 : (seed >> 28) < 10 ? 0 : uint8_t(seed >> 20);
        }
    }
    return s;
}

struct Case {
    const char* what;
    int w, h;
    SDL_Rect from;
    int toW, toH;
    SDL_Rect part;  // of the result written (empty: all of it)
    int bands;
};

TEST(LinearStretch, BandsMakeWhatSdlMakesOfTheWhole) {
    ASSERT_TRUE(LinearStretch::matchesSdl())
        << "this machine's SDL scales otherwise; the engine uses SDL's there";
    // clang-format off
    const Case cases[] = {
        {"a portrait background filling a tall phone", 768, 1024, {0, 0, 768, 1024}, 1440, 1920, {}, 7},
        {"the part of it a 1080 x 1920 screen shows", 768, 1024, {0, 0, 768, 1024}, 1440, 1920, {180, 0, 1080, 1920}, 16},
        {"the same at 540 x 960", 768, 1024, {0, 0, 768, 1024}, 720, 960, {90, 0, 540, 960}, 16},
        {"shrunk to under half", 301, 207, {0, 0, 301, 207}, 97, 61, {}, 3},
        {"a part of a sheet, enlarged, its corners cut", 200, 150, {17, 9, 120, 100}, 333, 251, {1, 250, 331, 1}, 1},
        {"two pixels wide and high", 2, 2, {0, 0, 2, 2}, 9, 13, {}, 13},
        {"one pixel more", 640, 480, {0, 0, 640, 480}, 641, 481, {0, 7, 641, 470}, 2},
        {"one band", 50, 40, {0, 0, 50, 40}, 75, 60, {}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SDL_Rect part = c.part.w > 0 ? c.part : SDL_Rect{0, 0, c.toW, c.toH};
        Surface src = noise(c.w, c.h, uint32_t(c.w * 31 + c.toH));
        Surface sdl(SDL_CreateRGBSurfaceWithFormat(0, c.toW, c.toH, 32, SDL_PIXELFORMAT_ARGB8888),
                    SDL_FreeSurface);
        ASSERT_TRUE(src && sdl);
        SDL_Rect from = c.from;
        ASSERT_EQ(SDL_SoftStretchLinear(src.get(), &from, sdl.get(), nullptr), 0) << SDL_GetError();

        // Rows a pitch longer than needed: nothing is written past a row's pixels.
        const int pitch = part.w * 4 + 12;
        std::vector<uint8_t> ours(size_t(pitch) * size_t(part.h), 0xa5);
        const LinearStretch stretch(src->pixels, src->pitch, c.from, c.toW, c.toH, part,
                                    ours.data(), pitch);
        ASSERT_TRUE(stretch.valid());
        // Bands written last first, as threads may finish them.
        for (int b = c.bands - 1; b >= 0; --b)
            stretch.rows(part.h * b / c.bands, part.h * (b + 1) / c.bands);

        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < part.h; ++y) {
            const uint8_t* mine = ours.data() + size_t(y) * size_t(pitch);
            const uint8_t* theirs = static_cast<const uint8_t*>(sdl->pixels) +
                                    size_t(part.y + y) * size_t(sdl->pitch) + size_t(part.x) * 4;
            for (int x = 0; x < part.w; ++x) {
                if (std::memcmp(mine + x * 4, theirs + x * 4, 4) == 0) continue;
                if (differing++ == 0) firstX = part.x + x, firstY = part.y + y;
            }
            for (int x = part.w * 4; x < pitch; ++x) ASSERT_EQ(mine[x], 0xa5) << "past row " << y;
        }
        EXPECT_EQ(differing, 0) << "first at " << firstX << ", " << firstY;
    }
}

// Sizes SDL does not scale (a side of one pixel, or past 65535) and parts outside the result
// make nothing, not a guess.
TEST(LinearStretch, SizesSdlRefusesWriteNothing) {
    uint32_t src[4] = {1, 2, 3, 4}, to[16] = {};
    const struct {
        SDL_Rect from;
        int w, h;
        SDL_Rect part;
    } cases[] = {
        {{0, 0, 1, 4}, 4, 4, {0, 0, 4, 4}}, {{0, 0, 4, 1}, 4, 4, {0, 0, 4, 4}},
        {{0, 0, 2, 2}, 0, 4, {0, 0, 0, 4}}, {{0, 0, 2, 2}, 70000, 1, {0, 0, 4, 1}},
        {{0, 0, 2, 2}, 4, 4, {1, 0, 4, 4}}, {{0, 0, 2, 2}, 4, 4, {0, -1, 4, 4}},
        {{0, 0, 2, 2}, 4, 4, {0, 0, 0, 4}},
    };
    for (const auto& c : cases) {
        const LinearStretch stretch(src, 8, c.from, c.w, c.h, c.part, to, 16);
        EXPECT_FALSE(stretch.valid());
        stretch.rows(0, c.h);
    }
    for (uint32_t p : to) EXPECT_EQ(p, 0u);
}

}  // namespace
