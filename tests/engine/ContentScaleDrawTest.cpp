#include <gtest/gtest.h>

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

}  // namespace
