// The texture cache: one texture per file, release of unused ones, reload into a new context.
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "support/DisplayFixture.h"

namespace {

using lb::Color4B;
using lb::TextureCache;

class TextureCacheTest : public lbtest::DisplayFixture {
protected:
    TextureCacheTest() { width_ = height_ = 64; }
};

TEST_F(TextureCacheTest, OneTexturePerResolvedPath) {
    const std::string path = writeSolidPng("a.png", 4, 4, Color4B(255, 0, 0, 255));
    TextureCache& cache = TextureCache::shared();
    lb::Texture2D* first = cache.addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage(writable_ + "./a.png"), first);
    EXPECT_EQ(cache.textureForKey(path), first);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.addImage(writable_ + "missing.png"), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsOnlyTexturesInUse) {
    TextureCache& cache = TextureCache::shared();
    lb::Sprite* shown = lb::Sprite::create(writeSolidPng("shown.png", 4, 4, Color4B(255, 0, 0, 255)));
    ASSERT_NE(shown, nullptr);
    scene_->addChild(shown);
    ASSERT_NE(cache.addImage(writeSolidPng("gone.png", 4, 4, Color4B(0, 255, 0, 255))), nullptr);
    frame();  // the pool lets go of the fresh textures
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.textureForKey(writable_ + "shown.png"), shown->getTexture());
    EXPECT_EQ(cache.textureForKey(writable_ + "gone.png"), nullptr);
}

// After the rendering context is re-created, reloadAllTextures reads every cached file again
// into the new context; pictures made in memory (labels) come back from their own copy.
TEST_F(TextureCacheTest, ReloadAfterTheContextIsRecreated) {
    const std::string path = writeSolidPng("pic.png", 16, 16, Color4B(255, 0, 0, 255));
    lb::Sprite* sprite = lb::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(20, 32);
    scene_->addChild(sprite);
    lb::Label* label = lb::Label::create("WW", "Arial", 20);
    ASSERT_NE(label, nullptr);
    label->setPosition(48, 32);
    scene_->addChild(label);
    drawFrame();
    EXPECT_EQ(px(20, 32)[0], 255);

    // The file now holds another picture: only a real reload can show it.
    writeSolidPng("pic.png", 16, 16, Color4B(0, 0, 255, 255));
    ASSERT_TRUE(display_->recreateRenderer());
    TextureCache::shared().reloadAllTextures();
    drawFrame();
    EXPECT_EQ(px(20, 32)[0], 0);
    EXPECT_EQ(px(20, 32)[2], 255);
    int labelInk = 0;
    for (int y = 0; y < frameH_; ++y)
        for (int x = 40; x < frameW_; ++x) labelInk += px(x, y)[1] > 100;
    EXPECT_GT(labelInk, 10);
}

// A texture made before any context existed (update-only start) uploads on first draw.
TEST_F(TextureCacheTest, TextureMadeWithoutAContextDrawsOnceThereIsOne) {
    const std::string path = writeSolidPng("early.png", 16, 16, Color4B(0, 255, 0, 255));
    display_.reset();
    lb::Sprite* sprite = lb::Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), lb::Size(16, 16));
    lb::DisplayOptions options;
    options.width = options.height = 64;
    options.headless = true;
    display_ = lb::Display::open(options);
    ASSERT_TRUE(display_);
    sprite->setPosition(32, 32);
    scene_->addChild(sprite);
    drawFrame();
    EXPECT_EQ(px(32, 32)[1], 255);
}

}  // namespace
