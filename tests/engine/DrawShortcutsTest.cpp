// What the SDL renderer leaves out or does once on the software renderer (the clear under an
// opaque background, blending of opaque pictures, scaling, the original pixels of a picture drawn
// from its scaled copy, decoding on the frame) still draws the very picture it would otherwise.
#include <SDL_image.h>

#include <cstdio>
#include <fstream>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "sdl/SdlRenderer.h"
#include "support/DisplayFixture.h"

namespace {

using lb::Color4B;
using lb::Point;

class DrawShortcuts : public lbtest::DisplayFixture {
protected:
    DrawShortcuts() { width_ = 60, height_ = 40; }

    lb::detail::SdlRenderer& renderer() { return static_cast<lb::detail::SdlRenderer&>(display_->getRenderer()); }

    // One frame of fills (window points, y up), cleared to black first; read back.
    void fills(std::initializer_list<std::pair<lb::Rect, Color4B>> quads) {
        lb::Renderer& r = display_->getRenderer();
        r.beginFrame(Color4B(0, 0, 0, 255));
        for (const auto& q : quads) {
            const lb::Rect& a = q.first;
            const Point corners[4] = {{a.minX(), a.minY()}, {a.maxX(), a.minY()}, {a.maxX(), a.maxY()},
                                      {a.minX(), a.maxY()}};
            r.fillQuad(corners, q.second);
        }
        r.endFrame();
        int w, h;
        ASSERT_TRUE(r.readPixels(w, h, pixels_));
        frameW_ = w, frameH_ = h;
    }

    // Draws the picture alone, at its size, in the middle of a frame (read back); whether its
    // texture counts as opaque.
    bool drawnAloneIsOpaque(const std::string& path) {
        scene_->removeAllChildren();
        lb::Sprite* sprite = lb::Sprite::create(path);
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return false;
        sprite->setPosition(30, 20);
        scene_->addChild(sprite);
        drawFrame();
        return lb::TextureCache::shared().addImage(path)->isOpaque();
    }
};

// The clear is left out only when the first thing drawn covers every pixel opaquely: whatever
// the last frame left must never show through.
TEST_F(DrawShortcuts, LastFrameNeverShowsThroughWhereTheClearWasLeftOut) {
    const lb::Rect all(0, 0, 60, 40);
    struct Case {
        const char* name;
        lb::Rect first;
        Color4B colour;
        Color4B expectAt5x5;  // top-left corner region, after a white frame before it
    } cases[] = {
        {"opaque cover", all, Color4B(0, 0, 255, 255), Color4B(0, 0, 255, 255)},
        {"translucent cover", all, Color4B(0, 0, 255, 128), Color4B(0, 0, 128, 255)},
        {"opaque but not everything", lb::Rect(10, 0, 50, 40), Color4B(0, 0, 255, 255), Color4B(0, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fills({{all, Color4B(255, 255, 255, 255)}});
        fills({{c.first, c.colour}});
        const uint8_t* p = px(5, 5);
        EXPECT_NEAR(p[0], c.expectAt5x5.r, 1);
        EXPECT_NEAR(p[1], c.expectAt5x5.g, 1);
        EXPECT_NEAR(p[2], c.expectAt5x5.b, 1);
    }
    // Nothing drawn at all: the frame is still cleared.
    fills({{all, Color4B(255, 255, 255, 255)}});
    fills({});
    EXPECT_EQ(px(30, 20)[0], 0);
}

// An opaque picture drawn without blending is the picture; faded or tinted it still blends over
// what lies beneath (red here).
TEST_F(DrawShortcuts, OpaquePictureBlendsOnlyWhenFaded) {
    const std::string path = writeSolidPng("green.png", 20, 20, Color4B(0, 200, 0, 255));
    for (uint8_t opacity : {255, 128, 0}) {
        SCOPED_TRACE(static_cast<int>(opacity));
        scene_->removeAllChildren();
        lb::Sprite* sprite = lb::Sprite::create(path);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(30, 20);
        sprite->setScale(1.5f);  // through the scaled copy too
        sprite->setOpacity(opacity);
        lb::Sprite* under = lb::Sprite::create(writeSolidPng("red.png", 60, 40, Color4B(255, 0, 0, 255)));
        under->setPosition(30, 20);
        scene_->addChild(under, -1);
        scene_->addChild(sprite);
        for (int i = 0; i < 3; ++i) drawFrame();
        EXPECT_TRUE(lb::TextureCache::shared().addImage(path)->isOpaque());
        const uint8_t* p = px(30, 20);
        EXPECT_NEAR(p[0], 255 - opacity, 2);
        EXPECT_NEAR(p[1], 200 * opacity / 255, 2);
    }
}

// Whether a decoded picture counts as opaque follows its pixels, whatever the PNG holds: full
// alpha everywhere, one pixel short of it, or no alpha at all; and a palette (as the game's art
// is kept) draws its own colours.
TEST_F(DrawShortcuts, OpacityOfEachKindOfPicture) {
    const struct {
        const char* name;
        uint8_t lastAlpha;
        bool opaque;
    } palettes[] = {{"palette-full.png", 255, true}, {"palette-one-clear.png", 0, false}};
    for (const auto& c : palettes) {
        SCOPED_TRACE(c.name);
        const std::string path = writePalettePng(c.name, 24, 16, [&c](int x, int y) {
            if (x == 23 && y == 15) return Color4B(40, 120, 200, c.lastAlpha);
            return x < 12 ? Color4B(200, 40, 120, 255) : Color4B(10, 220, 30, 255);
        });
        EXPECT_EQ(drawnAloneIsOpaque(path), c.opaque);
        // The sprite covers x 18..41, y 12..27 of the frame.
        const uint8_t* left = px(20, 20);
        const uint8_t* right = px(38, 20);
        EXPECT_EQ((std::vector<int>{left[0], left[1], left[2]}), (std::vector<int>{200, 40, 120}));
        EXPECT_EQ((std::vector<int>{right[0], right[1], right[2]}), (std::vector<int>{10, 220, 30}));
    }

    const struct {
        const char* name;
        uint32_t format;
        uint8_t lastAlpha;  // of the last pixel, where there is alpha
        bool opaque;
    } cases[] = {
        {"rgba-full.png", SDL_PIXELFORMAT_RGBA32, 255, true},
        {"rgba-one-short.png", SDL_PIXELFORMAT_RGBA32, 254, false},
        {"rgb.png", SDL_PIXELFORMAT_RGB24, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, c.format);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 120, 200, 255));
        const SDL_Rect last{23, 15, 1, 1};
        SDL_FillRect(surface, &last, SDL_MapRGBA(surface->format, 40, 120, 200, c.lastAlpha));
        const std::string path = writable_ + c.name;
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        EXPECT_EQ(drawnAloneIsOpaque(path), c.opaque);
    }
}

// A picture keeps one scaled copy: drawn at another size for good, the old copy goes; its own
// pixels go with the copy and come back (the same picture) when it is drawn turned.
TEST_F(DrawShortcuts, OneScaledCopyAndThePictureComesBackWhenTurned) {
    const std::string path = writePng("halves.png", 20, 10, [](int x, int) {
        return x < 10 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    lb::Sprite* sprite = lb::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(30, 20);
    scene_->addChild(sprite);
    for (float scale : {1.5f, 2.0f, 2.5f}) {
        sprite->setScale(scale);
        for (int i = 0; i < 3; ++i) drawFrame();
        EXPECT_EQ(renderer().prescaledCount(), 1u) << scale;
    }
    const unsigned long serial = sprite->getTexture()->getUploadSerial();
    // Half a turn: left and right swap, drawn from the picture itself.
    sprite->setScale(2);
    sprite->setRotation(180);
    drawFrame();
    EXPECT_EQ(sprite->getTexture()->getUploadSerial(), serial);  // the copies stay good
    EXPECT_GT(px(40, 20)[0], 200);
    EXPECT_LT(px(40, 20)[1], 50);
    EXPECT_GT(px(20, 20)[1], 200);
    sprite->setRotation(0);
    drawFrame();
    EXPECT_GT(px(20, 20)[0], 200);
    EXPECT_GT(px(40, 20)[1], 200);
}

// A picture from a file has its size at once and its pixels on the first frame drawn; one whose
// header is sound but whose data is not gets its size, draws nothing and is named in the log.
TEST_F(DrawShortcuts, PicturesDecodeAwayFromTheFrameThatAsksForThem) {
    const std::string good = writeSolidPng("blue.png", 24, 12, Color4B(0, 0, 255, 255));
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 40u);
    const std::string broken = writable_ + "broken.png";
    {
        std::string cut = bytes.substr(0, 33);  // signature and header only
        cut += std::string(64, '\0');
        std::ofstream out(broken, std::ios::binary);
        out << cut;
    }
    std::vector<std::string> lines;
    lb::setLogSink([&lines](const std::string& line) { lines.push_back(line); });

    lb::Sprite* shown = lb::Sprite::create(good);
    lb::Sprite* damaged = lb::Sprite::create(broken);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(shown->getTexture()->getPixelsWide(), 24);
    EXPECT_EQ(damaged->getTexture()->getPixelsHigh(), 12);
    shown->setPosition(15, 20);
    damaged->setPosition(45, 20);
    scene_->addChild(shown);
    scene_->addChild(damaged);
    drawFrame();
    lb::setLogSink(nullptr);
    EXPECT_EQ(px(15, 20)[2], 255);
    EXPECT_EQ(px(45, 20)[0] + px(45, 20)[1] + px(45, 20)[2], 0);
    bool named = false;
    for (const std::string& line : lines) named |= line.find("broken.png") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
