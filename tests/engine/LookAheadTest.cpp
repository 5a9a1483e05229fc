// The first frame of a scene whose large pictures are scaled by a worker while the launch goes
// on (software renderer): it shows what later frames show, drawn from the same kind of copy.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "sdl/SdlRenderer.h"
#include "support/DisplayFixture.h"

namespace {

using lb::Color4B;

class LookAhead : public lbtest::DisplayFixture {
protected:
    LookAhead() {
        width_ = 180;
        height_ = 320;
    }
    void TearDown() override {
        lb::setLogSink(nullptr);
        DisplayFixture::TearDown();
    }

    lb::detail::SdlRenderer& renderer() { return static_cast<lb::detail::SdlRenderer&>(display_->getRenderer()); }

    // A picture of smooth colour ramps (so that any difference in scaling shows) with the alpha
    // the case asks for.
    std::string ramp(const std::string& name, int w, int h, uint8_t alpha) {
        return writePng(name, w, h, [w, h, alpha](int x, int y) {
            return Color4B(static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                           static_cast<uint8_t>((x * 7 + y * 3) % 256), alpha);
        });
    }
    // Diagonal ramps of 256 colours, each channel its own way; kept with a palette, as the
    // game's art is, or as plain RGBA.
    std::string paletteRamp(const std::string& name, int w, int h, uint8_t alpha, bool palette) {
        auto colour = [alpha](int x, int y) {
            const int i = (x * 5 + y * 3) % 256;
            return Color4B(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3 % 256), alpha);
        };
        return palette ? writePalettePng(name, w, h, colour) : writePng(name, w, h, colour);
    }

    // A new first scene holding the picture at the given scale, centred: the director looks
    // ahead at it when it is handed over. Returns the sprite.
    lb::Sprite* startWith(const std::string& path, float scale) {
        lb::Director& d = lb::Director::shared();
        d.reset();
        d.setClearColor(Color4B(0, 0, 0, 255));
        lb::Scene* scene = lb::Scene::create();
        lb::Sprite* sprite = lb::Sprite::create(path);
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return nullptr;
        sprite->setPosition(width_ / 2, height_ / 2);
        sprite->setScale(scale);
        scene->addChild(sprite);
        d.runWithScene(scene);
        scene_ = scene;
        return sprite;
    }

    // How many bytes of `frame` differ from the steady frame of the picture at `path` (one not
    // looked ahead for) put in the running scene alone, centred on (x, y) at the given scale.
    size_t differsFromSteadyFrame(const std::vector<uint8_t>& frame, const std::string& path, float x, float y,
                                  float scale) {
        lb::Sprite* plain = lb::Sprite::create(path);
        EXPECT_NE(plain, nullptr);
        if (!plain) return frame.size();
        plain->setPosition(x, y);
        plain->setScale(scale);
        scene_->removeAllChildren();
        scene_->addChild(plain);
        for (int i = 0; i < 3; ++i) drawFrame();
        EXPECT_EQ(frame.size(), pixels_.size());
        if (frame.size() != pixels_.size()) return frame.size();
        size_t differ = 0;
        for (size_t i = 0; i < frame.size(); ++i) differ += frame[i] != pixels_[i];
        return differ;
    }
};

struct LookAheadCase {
    const char* name;
    int w, h;
    float scale;
    uint8_t alpha;
    bool lookedAhead;  // big enough for a worker's copy
    bool palette = false;  // kept with a palette: compared with the same colours kept as RGBA
};

class LookAheadFrames : public LookAhead, public ::testing::WithParamInterface<LookAheadCase> {};

// The first frame, drawn from the copy a worker made, is the very frame the renderer draws once
// it has made its own copy of a picture drawn again and again (the third frame, of a second
// scene started the ordinary way).
TEST_P(LookAheadFrames, FirstFrameIsTheSteadyFrame) {
    const LookAheadCase c = GetParam();
    const std::string path = c.palette ? paletteRamp(std::string(c.name) + ".png", c.w, c.h, c.alpha, true)
                                       : ramp(std::string(c.name) + ".png", c.w, c.h, c.alpha);
    ASSERT_TRUE(startWith(path, c.scale));
    EXPECT_EQ(renderer().prescaledCount(), c.lookedAhead ? 1u : 0u);
    drawFrame();
    const std::vector<uint8_t> first = pixels_;
    EXPECT_EQ(renderer().prescaledCount(), c.lookedAhead ? 1u : 0u);
    lb::Texture2D* texture = lb::TextureCache::shared().textureForKey(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->isOpaque(), c.alpha == 255);

    // The same picture from a fresh file (one without a palette: the same colours however a
    // picture is kept), into a scene already running: no looking ahead.
    const std::string again = c.palette ? paletteRamp(std::string(c.name) + "-again.png", c.w, c.h, c.alpha, false)
                                        : ramp(std::string(c.name) + "-again.png", c.w, c.h, c.alpha);
    EXPECT_EQ(differsFromSteadyFrame(first, again, width_ / 2, height_ / 2, c.scale), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LookAheadFrames,
    ::testing::Values(
        // Wider than the screen and cut at both sides, as a splash on a 9:16 phone.
        LookAheadCase{"opaque_enlarged_past_the_sides", 96, 128, 1.875f * 1.25f, 255, true},
        LookAheadCase{"opaque_shrunk", 240, 360, 0.9375f, 255, true},
        LookAheadCase{"translucent_enlarged", 80, 100, 2.5f, 128, true},
        LookAheadCase{"palette_enlarged_past_the_sides", 96, 128, 1.875f * 1.25f, 255, true, true},
        LookAheadCase{"palette_translucent_shrunk", 240, 360, 0.9375f, 128, true, true},
        // One row high (a gradient stretched across): scaled as SDL scales it, whole.
        LookAheadCase{"one_row_high_past_the_sides", 96, 1, 9, 255, true},
        // A small picture (a spinner) is left to the frame: it may be turned by then.
        LookAheadCase{"small_left_to_the_frame", 20, 20, 2, 255, false}),
    [](const ::testing::TestParamInfo<LookAheadCase>& info) { return std::string(info.param.name); });

// The copy made ahead holds only what the screen showed of a picture cut at its sides; once the
// picture moves to show more of itself, the frames show what a picture never looked ahead for
// shows there.
TEST_F(LookAhead, APictureCutAtTheSidesThatMovesShowsAllOfItself) {
    const std::string path = paletteRamp("moving.png", 96, 128, 255, true);
    lb::Sprite* sprite = startWith(path, 1.875f * 1.25f);
    ASSERT_TRUE(sprite);
    drawFrame();
    sprite->setPosition(width_ / 2 + 40, height_ / 2 - 10);
    for (int i = 0; i < 3; ++i) drawFrame();
    const std::vector<uint8_t> moved = pixels_;
    EXPECT_EQ(differsFromSteadyFrame(moved, paletteRamp("moving-again.png", 96, 128, 255, false), width_ / 2 + 40,
                                     height_ / 2 - 10, 1.875f * 1.25f),
              0u);
}

// A picture whose file turns out damaged draws nothing, and the log names it, as any picture
// that cannot be decoded.
TEST_F(LookAhead, ADamagedPictureDrawsNothingAndIsLogged) {
    std::string path = ramp("damaged.png", 96, 128, 255);
    {
        // Keep the header (the size is read from it), garble the pixels' data.
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 40, SEEK_SET);
        const std::vector<char> junk(400, 'x');
        std::fwrite(junk.data(), 1, junk.size(), f);
        std::fclose(f);
    }
    std::vector<std::string> lines;
    lb::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(startWith(path, 2.5f));
    EXPECT_EQ(renderer().prescaledCount(), 1u);
    drawFrame();
    EXPECT_EQ(renderer().prescaledCount(), 0u);
    for (int y = 0; y < frameH_; y += 7)
        for (int x = 0; x < frameW_; x += 7) ASSERT_EQ(px(x, y)[0] + px(x, y)[1] + px(x, y)[2], 0) << x << "," << y;
    bool named = false;
    for (const std::string& line : lines) named |= line.find("cannot load " + path) != std::string::npos;
    EXPECT_TRUE(named);
    drawFrame();  // and stays so, without another try every frame
}

// The picture or the whole display may go while a worker still writes the copy: the copy is
// waited for before its texture goes (the sanitizer build checks that nothing is written into
// freed memory).
TEST_F(LookAhead, ThePictureOrTheDisplayCanGoWhileTheCopyIsMade) {
    for (bool displayToo : {false, true}) {
        SCOPED_TRACE(displayToo ? "display closed" : "picture dropped");
        const std::string path = ramp(displayToo ? "gone-display.png" : "gone-picture.png", 300, 400, 255);
        lb::Sprite* sprite = startWith(path, 1.5f);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(renderer().prescaledCount(), 1u);
        if (displayToo) {
            lb::Director::shared().reset();
            lb::TextureCache::shared().removeAllTextures();
            openDisplay();
            ASSERT_TRUE(display_);
        } else {
            sprite->removeFromParent();
            lb::TextureCache::shared().removeAllTextures();
            lb::AutoreleasePool::shared().drain();
        }
        drawFrame();
        EXPECT_EQ(renderer().prescaledCount(), 0u);
    }
}

}  // namespace
