#include <gtest/gtest.h>

#include <vector>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "support/DisplayFixture.h"

namespace {

class ContentScaleDrawTest : public lbtest::DisplayFixture {
protected:
    void TearDown() override {
        lb::Director::shared().setContentScaleFactor(1);
        DisplayFixture::TearDown();
    }
};

// On a 960-pixel-high screen the content scale is 1024/960: a 250-pixel picture is 234.375
// points, and points times the factor land a hair past the texture's edge. A turned sprite
// (drawn as triangles) must still show up.
TEST_F(ContentScaleDrawTest, TurnedSpritesDrawAtEveryContentScale) {
    const std::string path = writeSolidPng("red.png", 250, 300, lb::Color4B(255, 0, 0, 255));
    for (float factor : {1.0f, 1024.0f / 960.0f, 1024.0f / 1280.0f, 1024.0f / 1920.0f}) {
        for (float degrees : {0.0f, 5.0f, -30.0f}) {
            lb::TextureCache::shared().removeAllTextures();
            lb::Director::shared().setContentScaleFactor(factor);
            scene_->removeAllChildren();
            lb::Sprite* s = lb::Sprite::create(path);
            ASSERT_NE(s, nullptr);
            s->setPosition(lb::Point(width_ / 2, height_ / 2));
            s->setRotation(degrees);
            scene_->addChild(s);
            drawFrame();
            const uint8_t* p = px(static_cast<int>(width_ / 2), static_cast<int>(height_ / 2));
            EXPECT_EQ(p[0], 255) << "factor " << factor << ", " << degrees << " degrees";
            EXPECT_EQ(p[1], 0) << "factor " << factor << ", " << degrees << " degrees";
        }
    }
}

// A quarter turn lays the picture on its side: its top half ends up on the right.
TEST_F(ContentScaleDrawTest, QuarterTurnsTurnThePicture) {
    const std::string path = writePng("halves.png", 40, 80, [](int, int y) {
        return y < 40 ? lb::Color4B(255, 0, 0, 255) : lb::Color4B(0, 0, 255, 255);
    });
    struct Case {
        float degrees;
        int redDx;  // where the top half lands, left (-) or right (+) of the centre
    } cases[] = {{90, +20}, {-90, -20}, {270, -20}};
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        lb::Sprite* s = lb::Sprite::create(path);
        ASSERT_NE(s, nullptr);
        s->setPosition(lb::Point(width_ / 2, height_ / 2));
        s->setRotation(c.degrees);
        scene_->addChild(s);
        drawFrame();
        const int cx = static_cast<int>(width_ / 2), cy = static_cast<int>(height_ / 2);
        EXPECT_EQ(px(cx + c.redDx, cy)[0], 255) << c.degrees;
        EXPECT_EQ(px(cx - c.redDx, cy)[2], 255) << c.degrees;
        const uint8_t* above = px(cx, cy - 30);  // the turned picture is only 40 high
        EXPECT_EQ(above[0] + above[2], 0) << "drawn above the turned picture at " << c.degrees;
    }
}

// A picture turned by whole turns (a spin that ends at 360 degrees) is drawn exactly as an
// upright one, at any content scale: a hair off upright, the software renderer misplaces it.
TEST_F(ContentScaleDrawTest, WholeTurnsDrawExactlyAsUpright) {
    // A frame: opaque border, transparent window, as wide as the window.
    const int w = static_cast<int>(width_) / 2, h = static_cast<int>(height_) * 3 / 4;
    const std::string path = writePng("frame.png", w, h, [w, h](int x, int y) {
        const bool border = x < 6 || y < 6 || x >= w - 6 || y >= h - 6;
        return border ? lb::Color4B(255, 200, 0, 255) : lb::Color4B(0, 0, 0, 0);
    });
    for (float factor : {1.0f, 1024.0f / 2400.0f * 1.25f, 576.0f / 1080.0f}) {
        std::vector<std::vector<uint8_t>> frames;
        for (float degrees : {0.0f, 360.0f, -360.0f, 720.0f}) {
            lb::TextureCache::shared().removeAllTextures();
            lb::Director::shared().setContentScaleFactor(factor);
            scene_->removeAllChildren();
            lb::Sprite* s = lb::Sprite::create(path);
            ASSERT_NE(s, nullptr);
            s->setPosition(lb::Point(width_ / 2 - 7.3f, height_ / 2 + 3.1f));
            s->setRotation(degrees);
            scene_->addChild(s);
            drawFrame();
            std::vector<uint8_t> rgba;
            for (int y = 0; y < frameH_; y += 3)
                for (int x = 0; x < frameW_; x += 3) rgba.insert(rgba.end(), px(x, y), px(x, y) + 4);
            frames.push_back(rgba);
        }
        for (size_t k = 1; k < frames.size(); ++k) EXPECT_TRUE(frames[k] == frames[0]) << "factor " << factor << ", turn " << k;
    }
}

}  // namespace
