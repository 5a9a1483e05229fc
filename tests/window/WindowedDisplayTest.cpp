// A frame drawn in a window can be read back until it is shown; a display that keeps its frames
// can still give the last one afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Display.h"
#include "engine/Layer.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "sdl/SdlContext.h"
#include "support/BatchCases.h"
#include "support/EngineFixture.h"

namespace {

class WindowedDisplay : public lbtest::EngineFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        width_ = 120;
        height_ = 80;
        EngineFixture::SetUp();
        lb::DisplayOptions options;
        options.width = 120;
        options.height = 80;
        options.vsync = false;
        options.keepFrameAfterPresent = GetParam();
        display_ = lb::Display::open(options);
        if (!display_) GTEST_SKIP() << "no window can be opened here";
        lb::Director& d = lb::Director::shared();
        d.setDrawingEnabled(true);
        d.setClearColor(lb::Color4B(0, 0, 0, 255));
        lb::Scene* scene = lb::Scene::create();
        colour_ = lb::LayerColor::create(lb::Color4B(200, 30, 60, 255), 120, 80);
        scene->addChild(colour_);
        d.runWithScene(scene);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        display_.reset();
    }
    // Whether the frame can be read, and then whether its middle pixel has the layer's colour.
    bool readsColour(const lb::Color3B& c) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        if (!display_->getRenderer().readPixels(w, h, rgba)) return false;
        EXPECT_EQ(w, 120);
        EXPECT_EQ(h, 80);
        const uint8_t* p = &rgba[(static_cast<size_t>(40) * 120 + 60) * 4];
        EXPECT_EQ(p[0], c.r);
        EXPECT_EQ(p[1], c.g);
        EXPECT_EQ(p[2], c.b);
        return true;
    }

    std::unique_ptr<lb::Display> display_;
    lb::LayerColor* colour_ = nullptr;
};

TEST_P(WindowedDisplay, FrameReadsBackUntilShownUnlessKept) {
    const bool kept = GetParam();
    frame(0);
    EXPECT_TRUE(readsColour(lb::Color3B(200, 30, 60)));
    display_->present();
    EXPECT_EQ(readsColour(lb::Color3B(200, 30, 60)), kept);
    EXPECT_EQ(display_->captureFrame() != nullptr, kept);

    colour_->setColor(lb::Color3B(20, 180, 90));
    frame(0);
    EXPECT_TRUE(readsColour(lb::Color3B(20, 180, 90))) << "the next frame reads again";
    display_->present();
}

INSTANTIATE_TEST_SUITE_P(Window, WindowedDisplay, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kept" : "StraightToTheWindow"; });

// A 120 x 80 window of its own, outside the director; null unless it draws with GL.
std::unique_ptr<lb::Display> glWindow() {
    lb::Director::shared().reset();
    lb::Director::shared().setFrameSize(120, 80);
    lb::DisplayOptions options;
    options.width = 120;
    options.height = 80;
    options.vsync = false;
    options.installIntoDirector = false;
    std::unique_ptr<lb::Display> display = lb::Display::open(options);
    if (display && display->getDriverName() == "software") display.reset();
    return display;
}

// On GL draws are held in batches: the frames come out the same, in fewer calls, split
// wherever another texture, blend mode or clip comes between draws that overlap it.
TEST(WindowedBatches, MergeOnlyWhatMayBeMergedAndDrawTheSameFrame) {
    std::unique_ptr<lb::Display> display = glWindow();
    if (!display) GTEST_SKIP() << "no window with a GL renderer can be opened here";
    auto& renderer = static_cast<lb::detail::SdlRenderer&>(display->getRenderer());
    EXPECT_TRUE(renderer.batching());
    lbtest::checkBatchCases(renderer, false);
}

// On GL a decoded picture goes up in its own RGBA byte order: drawn 1:1 it shows its own
// colours, over black as much of them as its alpha lets through, and only the picture with
// full alpha everywhere counts as opaque.
TEST(WindowedBatches, PicturesKeepTheirColoursAndTheirOpacity) {
    std::unique_ptr<lb::Display> display = glWindow();
    if (!display) GTEST_SKIP() << "no window with a GL renderer can be opened here";
    const std::vector<lb::Texture2D*> pictures = lbtest::batchPictures();
    EXPECT_TRUE(pictures[0]->isOpaque());
    EXPECT_FALSE(pictures[1]->isOpaque());
    const std::vector<uint8_t> frame = lbtest::drawBatchFrame(
        display->getRenderer(), pictures,
        {lbtest::picture(0, lb::Rect(10, 10, 16, 16)), lbtest::picture(1, lb::Rect(60, 10, 16, 16))});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << "texel " << x << "," << y);
            const size_t row = static_cast<size_t>(80 - 26 + y) * 120;
            const uint8_t* opaque = &frame[(row + 10 + static_cast<size_t>(x)) * 4];
            EXPECT_EQ(opaque[0], x * 16);
            EXPECT_EQ(opaque[1], y * 16);
            EXPECT_EQ(opaque[2], 200);
            const uint8_t* faded = &frame[(row + 60 + static_cast<size_t>(x)) * 4];
            const int alpha = 60 + x * 12;
            EXPECT_NEAR(faded[0], 255 * alpha / 255, 1);
            EXPECT_NEAR(faded[1], 230 * alpha / 255, 1);
            EXPECT_EQ(faded[2], 0);
        }
    for (lb::Texture2D* t : pictures) t->release();
}

// Where GL draws on the processor, an opaque picture scaled over the whole window in two frames
// running is drawn from then on from a copy of the window's size: the frames stay the ones the
// picture itself gives, with what is drawn over it; a picture moved, faded or drawn with a
// clip is drawn itself again.
TEST(WindowedBatches, APictureOverTheWholeWindowDrawsTheSameFromItsCopy) {
    std::unique_ptr<lb::Display> display = glWindow();
    if (!display) GTEST_SKIP() << "no window with a GL renderer can be opened here";
    auto& renderer = static_cast<lb::detail::SdlRenderer&>(display->getRenderer());
    renderer.setTargetCopies(true);
    const std::vector<lb::Texture2D*> pictures = lbtest::batchPictures();
    using lbtest::picture;
    const lb::Rect whole(-3.3f, -2.7f, 130.1f, 90.6f), moved(-7.9f, -1.2f, 131.4f, 88.3f);
    auto faded = [](lbtest::BatchStep& s) { s.colour = lb::Color4B(255, 255, 255, 128); };
    struct Case {
        const char* name;
        std::vector<lbtest::BatchStep> steps;
        size_t copies;  // drawn from once the frame has been drawn three times
    };
    const std::vector<Case> cases = {
        {"alone", {picture(0, whole)}, 1},
        {"under another picture", {picture(0, whole), picture(1, lb::Rect(20.4f, 10.6f, 40, 30))}, 1},
        {"moved", {picture(0, moved), picture(1, lb::Rect(50, 30, 16, 16))}, 1},
        {"faded", {lbtest::with(picture(0, whole), faded)}, 0},
        {"under a clip", {lbtest::clip(lb::Rect(0, 0, 100, 70)), picture(0, whole), lbtest::unclip()}, 0},
        {"the translucent picture", {picture(1, whole)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.setTargetCopies(false);
        const std::vector<uint8_t> direct = lbtest::drawBatchFrame(renderer, pictures, c.steps);
        display->present();
        renderer.setTargetCopies(true);
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            const std::vector<uint8_t> drawn = lbtest::drawBatchFrame(renderer, pictures, c.steps);
            display->present();
            ASSERT_EQ(drawn.size(), direct.size());
            int worst = 0;
            size_t differing = 0;
            for (size_t i = 0; i < drawn.size(); ++i) {
                if (i % 4 == 3) continue;
                const int d = std::abs(int(drawn[i]) - int(direct[i]));
                worst = std::max(worst, d);
                differing += d > 0;
            }
            EXPECT_LE(worst, 1);
            EXPECT_LE(differing, drawn.size() / 1000);
        }
        EXPECT_EQ(renderer.targetCopyCount(), c.copies);
    }
    for (lb::Texture2D* t : pictures) t->release();
}

// On GL a picture's texture goes once the frame it may be drawn in has been shown and a second
// more (kept for a picture of its size), a few a frame rather than all at once: a picture let
// go of while its draw is still held shows in that frame, a screenful let go of together goes
// over the frames after that, and what is left when the window closes goes before its renderer.
TEST(WindowedBatches, PicturesLetGoOfGoAfterTheFrameIsShownAFewAFrame) {
    std::unique_ptr<lb::Display> display = glWindow();
    if (!display) GTEST_SKIP() << "no window with a GL renderer can be opened here";
    std::vector<lb::Texture2D*> pictures = lbtest::batchPictures();
    lb::AutoreleasePool::shared().drain();  // ours alone from here
    const std::vector<lbtest::BatchStep> steps = {lbtest::picture(0, lb::Rect(10, 10, 16, 16))};
    const std::vector<uint8_t> kept = lbtest::drawBatchFrame(display->getRenderer(), pictures, steps);
    display->present();
    const std::vector<uint8_t> letGo =
        lbtest::drawBatchFrame(display->getRenderer(), pictures, steps, [&] { pictures[0]->release(); });
    EXPECT_TRUE(letGo == kept) << "the picture let go of during its frame is still drawn in it";
    EXPECT_EQ(lb::detail::retiredTextureCount(), 1u);
    for (unsigned shown = 0; shown <= lb::detail::kRetiredKeptFrames; ++shown) {
        EXPECT_EQ(lb::detail::retiredTextureCount(), 1u) << "kept after " << shown << " frames shown";
        display->present();
    }
    EXPECT_EQ(lb::detail::retiredTextureCount(), 0u);

    auto screenful = [](size_t n) {
        std::vector<uint8_t> rgba(64 * 64 * 4, 200);
        for (size_t i = 0; i < n; ++i) {
            lb::Image* image = lb::Image::create();
            ASSERT_TRUE(image->initWithRawData(rgba.data(), 64, 64));
            lb::Texture2D::createWithImage(image);
        }
        lb::AutoreleasePool::shared().drain();
    };
    screenful(300);
    for (unsigned shown = 0; shown < lb::detail::kRetiredKeptFrames; ++shown) display->present();
    EXPECT_EQ(lb::detail::retiredTextureCount(), 300u) << "none destroyed before a frame is shown and a second more";
    for (size_t left = 300, frames = 0; left > 0; left = lb::detail::retiredTextureCount()) {
        ASSERT_LT(frames++, 300u);
        display->present();
        EXPECT_LT(lb::detail::retiredTextureCount(), left) << "at least one a frame";
    }
    screenful(20);
    EXPECT_EQ(lb::detail::retiredTextureCount(), 20u);
    display.reset();
    EXPECT_EQ(lb::detail::retiredTextureCount(), 0u);
    pictures[1]->release();
}

// On GL a picture made once the frame that may still draw a picture let go of has been shown
// takes over that picture's texture if it has its size, and shows its own pixels; one made in
// that same frame, or of another size, gets a texture of its own.
TEST(WindowedBatches, ANewPictureTakesOverTheTextureOfOneOfItsSizeLetGoOf) {
    std::unique_ptr<lb::Display> display = glWindow();
    if (!display) GTEST_SKIP() << "no window with a GL renderer can be opened here";
    std::vector<lb::Texture2D*> pictures = lbtest::batchPictures();
    lb::AutoreleasePool::shared().drain();
    auto solid = [](int size, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b, rgba[i + 3] = 255;
        lb::Image* image = lb::Image::create();
        EXPECT_TRUE(image->initWithRawData(rgba.data(), size, size));
        lb::Texture2D* t = lb::Texture2D::createWithImage(image);
        t->retain();
        return t;
    };
    const std::vector<lbtest::BatchStep> steps = {lbtest::picture(0, lb::Rect(10, 10, 16, 16))};
    SDL_Texture* given = pictures[0]->getSDLTexture();
    lb::Texture2D* sameFrame = nullptr;
    const std::vector<uint8_t> old = lbtest::drawBatchFrame(display->getRenderer(), pictures, steps, [&] {
        pictures[0]->release();
        sameFrame = solid(16, 10, 200, 30);
    });
    EXPECT_NE(sameFrame->getSDLTexture(), given) << "made while the frame may still draw the old picture";
    display->present();
    lb::Texture2D* larger = solid(32, 10, 200, 30);
    EXPECT_NE(larger->getSDLTexture(), given);
    lb::Texture2D* taking = solid(16, 250, 40, 90);
    EXPECT_EQ(taking->getSDLTexture(), given);
    EXPECT_EQ(lb::detail::retiredTextureCount(), 0u);
    pictures[0] = taking;
    const std::vector<uint8_t> frame = lbtest::drawBatchFrame(display->getRenderer(), pictures, steps);
    display->present();
    for (const size_t at : {(static_cast<size_t>(80 - 26) * 120 + 10) * 4, (static_cast<size_t>(80 - 11) * 120 + 25) * 4}) {
        SCOPED_TRACE(at);
        ASSERT_LT(at + 2, frame.size());
        EXPECT_EQ(frame[at], 250);
        EXPECT_EQ(frame[at + 1], 40);
        EXPECT_EQ(frame[at + 2], 90);
        EXPECT_NE(old[at + 2], 90) << "the old picture looked otherwise";
    }
    for (lb::Texture2D* t : {taking, sameFrame, larger, pictures[1]}) t->release();
}

}  // namespace
