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

}  // namespace
