// Pixel tests of sprites on headless frames (software renderer).
#include <cmath>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "sdl/SdlRenderer.h"
#include "support/DisplayFixture.h"

namespace {

using lb::Color3B;
using lb::Color4B;

class SpriteRender : public lbtest::DisplayFixture {
protected:
    SpriteRender() { width_ = height_ = 200; }
};

struct QuadCase {
    const char* name;
    float rotation, scaleX, scaleY;
    uint8_t opacity;
    Color3B tint;
    bool fastPaths;
    int texW = 20, texH = 10;
    // Drawn at the same size frame after frame: scaled once, then copied.
    bool prescaled = false;
};

class SpriteCoverage : public SpriteRender, public ::testing::WithParamInterface<QuadCase> {};

// A white picture centred at (100, 100) covers exactly its rotated, scaled rectangle, in its
// tint times its opacity over black, and leaves every other pixel alone.
TEST_P(SpriteCoverage, CoversItsQuadAndNothingElse) {
    const QuadCase c = GetParam();
    auto& renderer = static_cast<lb::detail::SdlRenderer&>(display_->getRenderer());
    renderer.setFastPaths(c.fastPaths);
    const std::string path = writeSolidPng("white.png", c.texW, c.texH, Color4B(255, 255, 255, 255));
    lb::Sprite* sprite = lb::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(100, 100);
    sprite->setRotation(c.rotation);
    sprite->setScaleX(c.scaleX);
    sprite->setScaleY(c.scaleY);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.tint);
    scene_->addChild(sprite);
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ(renderer.prescaledCount(), c.prescaled ? 1u : 0u);

    // SDL's software rasteriser may be off by a little over a pixel along rotated edges.
    const float kEdge = 1.5f;
    const float rad = c.rotation * static_cast<float>(M_PI) / 180;
    const float halfW = c.texW / 2.0f * c.scaleX, halfH = c.texH / 2.0f * c.scaleY;
    int inside = 0, outside = 0;
    for (int y = 0; y < frameH_; ++y) {
        for (int x = 0; x < frameW_; ++x) {
            // Pixel centre in y-up window points relative to the sprite's centre, then the
            // clockwise rotation undone.
            const float wx = x + 0.5f - 100, wy = (frameH_ - y - 0.5f) - 100;
            const float lx = wx * std::cos(rad) - wy * std::sin(rad);
            const float ly = wx * std::sin(rad) + wy * std::cos(rad);
            const uint8_t* p = px(x, y);
            if (std::fabs(lx) < halfW - kEdge && std::fabs(ly) < halfH - kEdge) {
                ++inside;
                ASSERT_NEAR(p[0], c.tint.r * c.opacity / 255, 3) << x << "," << y;
                ASSERT_NEAR(p[1], c.tint.g * c.opacity / 255, 3) << x << "," << y;
                ASSERT_NEAR(p[2], c.tint.b * c.opacity / 255, 3) << x << "," << y;
            } else if (std::fabs(lx) > halfW + kEdge || std::fabs(ly) > halfH + kEdge) {
                ++outside;
                ASSERT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Quads, SpriteCoverage,
    ::testing::Values(QuadCase{"rotated_scaled_half", 30, 3, 2, 128, Color3B(255, 255, 255), true},
                      QuadCase{"quarter_turn_squashed", 90, 1.5f, 4, 200, Color3B(255, 255, 255), true},
                      QuadCase{"tinted_rotated", 200, 2, 2, 255, Color3B(255, 128, 0), true},
                      QuadCase{"plain", 0, 1, 1, 255, Color3B(255, 255, 255), true},
                      QuadCase{"scaled_tinted_half", 0, 2.5f, 3, 128, Color3B(0, 200, 255), true, 20, 10, true},
                      QuadCase{"scaled_geometry_only", 0, 2.5f, 3, 128, Color3B(0, 200, 255), false},
                      QuadCase{"large_scaled_once", 0, 1.5f, 2, 128, Color3B(255, 100, 50), true, 100, 60, true},
                      QuadCase{"large_shrunk_once", 0, 0.5f, 0.75f, 255, Color3B(255, 255, 255), true, 300, 160, true}),
    [](const ::testing::TestParamInfo<QuadCase>& info) { return std::string(info.param.name); });

// Left half red, right half green: flipped, the green half is drawn on the left, with or
// without the copy shortcut.
TEST_F(SpriteRender, FlipXMirrorsThePicture) {
    const std::string path = writePng("halves.png", 20, 10, [](int x, int) {
        return x < 10 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "copy path" : "geometry path");
        static_cast<lb::detail::SdlRenderer&>(display_->getRenderer()).setFastPaths(fast);
        lb::Sprite* sprite = lb::Sprite::create(path);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(100, 100);
        sprite->setScale(4);
        sprite->setFlipX(true);
        scene_->addChild(sprite);
        drawFrame();
        // Drawn over x 60..140; y 80..120 from the top.
        EXPECT_EQ(px(70, 100)[1], 255);
        EXPECT_EQ(px(70, 100)[0], 0);
        EXPECT_EQ(px(130, 100)[0], 255);
        EXPECT_EQ(px(130, 100)[1], 0);
        sprite->removeFromParent();
    }
}

// Replacing the picture keeps where the sprite is and how big it is drawn.
TEST_F(SpriteRender, SetTextureKeepsPositionOrderAndDrawnSize) {
    lb::Sprite* sprite = lb::Sprite::create(writeSolidPng("small.png", 20, 10, Color4B(255, 0, 0, 255)));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(100, 100);
    sprite->setScale(2);
    scene_->addChild(sprite, 7);
    const lb::Rect before = sprite->boundingBox();

    lb::Texture2D* big = lb::TextureCache::shared().addImage(
        writeSolidPng("big.png", 64, 64, Color4B(0, 0, 255, 255)));
    ASSERT_NE(big, nullptr);
    sprite->setTexture(big);
    EXPECT_EQ(sprite->getTexture(), big);
    EXPECT_EQ(sprite->boundingBox(), before);
    EXPECT_EQ(sprite->getZOrder(), 7);
    drawFrame();
    // Drawn over x 80..120, y 90..110 from the top, now blue.
    EXPECT_EQ(px(82, 92)[2], 255);
    EXPECT_EQ(px(118, 108)[2], 255);
    EXPECT_EQ(px(78, 100)[2], 0);
    EXPECT_EQ(px(100, 88)[2], 0);
}

TEST_F(SpriteRender, SizeInPointsFollowsTheContentScaleFactor) {
    const std::string path = writeSolidPng("art.png", 40, 20, Color4B(255, 0, 0, 255));
    lb::Director::shared().setContentScaleFactor(2);
    lb::Sprite* sprite = lb::Sprite::create(path);
    lb::Director::shared().setContentScaleFactor(1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), lb::Size(20, 10));
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 40);
}

TEST_F(SpriteRender, MissingPictureGivesNoSprite) {
    EXPECT_EQ(lb::Sprite::create(writable_ + "absent.png"), nullptr);
    EXPECT_EQ(lb::TextureCache::shared().getTextureCount(), 0u);
}

}  // namespace
