// Large turned pictures on a tall screen: the software renderer's texel arithmetic overflows for
// big triangles far into their picture, so the renderer hands SDL such triangles in a form it
// textures right.
#include <cmath>

#include "engine/Sprite.h"
#include "sdl/TexelOverflow.h"
#include "support/DisplayFixture.h"

namespace {

using lb::Color4B;

class LargeTriangle : public lbtest::DisplayFixture {
protected:
    LargeTriangle() { width_ = 1080, height_ = 1920; }
};

// Red grows across the picture, green down it: a texel taken from elsewhere shows.
Color4B gradient(int x, int y) { return Color4B(uint8_t(x * 255 / 539), uint8_t(y * 255 / 989), 128, 255); }

// A 540 x 990 picture scaled to nearly the whole screen and turned a little (so SDL draws its
// triangles rather than a copy): every point shows the texel beneath it. Turned 1.5 degrees, a
// point is at most 10 texels from where it would be unturned (5 steps of red).
TEST_F(LargeTriangle, TurnedWholeScreenPictureShowsItsOwnPixels) {
    const std::string path = writePng("gradient.png", 540, 990, gradient);
    lb::Sprite* sprite = lb::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    const float scale = 1.85f;
    sprite->setPosition(540, 960);
    sprite->setScale(scale);
    sprite->setRotation(1.5f);
    scene_->addChild(sprite);
    drawFrame();
    for (int y : {300, 700, 960, 1250, 1620}) {
        for (int x : {200, 400, 540, 700, 880}) {
            SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
            const Color4B expected = gradient(int(270 + (x - 540) / scale), int(495 + (y - 960) / scale));
            const uint8_t* got = px(x, y);
            EXPECT_NEAR(got[0], expected.r, 7);
            EXPECT_NEAR(got[1], expected.g, 7);
            EXPECT_EQ(got[2], 128);
        }
    }
}

SDL_Vertex corner(float x, float y, float u, float v) { return SDL_Vertex{{x, y}, {255, 255, 255, 255}, {u, v}}; }

// The triangles handed to SDL: small ones as they are, corners only turned where that is enough,
// and cut ones that cover the same area with the same picture coordinates at every corner.
TEST(TexelOverflow, TrianglesComeOutTexturedAlike) {
    struct Case {
        const char* name;
        SDL_Vertex t[3];
        int texW, texH;
        size_t expectedTriangles;  // 0: more than one
        bool unchanged;
    } cases[] = {
        {"small", {corner(10, 10, 0, 1), corner(300, 10, 1, 1), corner(300, 400, 1, 0)}, 512, 512, 1, true},
        {"large, last corner at the picture's origin",
         {corner(0, 1900, 1, 0), corner(1000, 1900, 0, 1), corner(1000, 10, 0, 0)}, 540, 990, 1, true},
        {"large, turning is enough",
         {corner(0, 1900, 0, 0), corner(1000, 1900, 1, 1), corner(1000, 10, 1, 0.9f)}, 540, 990, 1, false},
        {"large, cut",
         {corner(33.75f, 1859.4f, 0, 1), corner(1046.25f, 1859.4f, 1, 1), corner(1046.25f, 3.15f, 1, 0)}, 540, 990, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SDL_Vertex> out;
        lb::detail::appendTexelSafeTriangle(c.t, c.texW, c.texH, out);
        ASSERT_EQ(out.size() % 3, 0u);
        ASSERT_FALSE(out.empty());
        if (c.expectedTriangles) {
            EXPECT_EQ(out.size() / 3, c.expectedTriangles);
        } else {
            EXPECT_GT(out.size() / 3, 1u);
        }
        if (c.unchanged) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(out[size_t(i)].position.x, c.t[i].position.x);
        }
        // Every triangle is one SDL textures right; the areas add up; each corner's picture
        // coordinates are the original's affine map of its position.
        const SDL_Vertex* t = c.t;
        auto signedArea = [](const SDL_Vertex* a) {
            return (a[1].position.x - a[0].position.x) * (a[2].position.y - a[0].position.y) -
                   (a[1].position.y - a[0].position.y) * (a[2].position.x - a[0].position.x);
        };
        const double whole = signedArea(t);
        double sum = 0;
        for (size_t i = 0; i < out.size(); i += 3) {
            const SDL_Vertex* s = &out[i];
            EXPECT_TRUE(lb::detail::sdlReadsTexelsRight(lb::detail::sdlTriangleTerms(s, c.texW, c.texH), 2));
            EXPECT_GT(signedArea(s) * whole, 0) << "winding kept";
            sum += signedArea(s);
            for (int k = 0; k < 3; ++k) {
                const SDL_Vertex& p = s[k];
                // Barycentric weights of p in the original, then its picture coordinates.
                SDL_Vertex a[3] = {p, t[1], t[2]}, b[3] = {t[0], p, t[2]};
                const double w0 = signedArea(a) / whole, w1 = signedArea(b) / whole, w2 = 1 - w0 - w1;
                EXPECT_NEAR(p.tex_coord.x, w0 * t[0].tex_coord.x + w1 * t[1].tex_coord.x + w2 * t[2].tex_coord.x, 1e-4);
                EXPECT_NEAR(p.tex_coord.y, w0 * t[0].tex_coord.y + w1 * t[1].tex_coord.y + w2 * t[2].tex_coord.y, 1e-4);
            }
        }
        EXPECT_NEAR(sum, whole, std::fabs(whole) * 1e-5);
    }
}

}  // namespace
