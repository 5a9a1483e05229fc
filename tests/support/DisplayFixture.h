#pragma once

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"

namespace lbtest {

// A headless engine that draws: the software renderer on an in-memory surface of the
// fixture's size, black clear colour, a running empty scene to add nodes to.
class DisplayFixture : public EngineFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        EngineFixture::SetUp();
#ifdef LACEBLOOM_RESOURCE_ROOT
        lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
        lb::FileUtils::shared().setResourceDirectory("Images");
#endif
        openDisplay();
        ASSERT_TRUE(display_);
        lb::Director& d = lb::Director::shared();
        d.setDrawingEnabled(true);
        d.setClearColor(lb::Color4B(0, 0, 0, 255));
        scene_ = lb::Scene::create();
        d.runWithScene(scene_);
        frame();
    }
    void TearDown() override {
        lb::TextureCache::shared().removeAllTextures();
        EngineFixture::TearDown();
        display_.reset();
    }

    // The headless display of the fixture's size, given to the director (any earlier one closed).
    void openDisplay() {
        display_.reset();
        lb::DisplayOptions options;
        options.width = static_cast<int>(width_);
        options.height = static_cast<int>(height_);
        options.headless = true;
        display_ = lb::Display::open(options);
    }

    // Draws a frame and reads it back.
    void drawFrame() {
        frame(0);
        ASSERT_TRUE(display_->getRenderer().readPixels(frameW_, frameH_, pixels_));
    }
    // RGBA of the pixel at (x, y), origin top-left.
    const uint8_t* px(int x, int y) const {
        return &pixels_[(static_cast<size_t>(y) * frameW_ + x) * 4];
    }

    // Writes a w x h PNG filled by fill(x, y) -> RGBA into the writable folder; returns its path.
    template <class F>
    std::string writePng(const std::string& name, int w, int h, F fill) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const lb::Color4B c = fill(x, y);
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        lb::Image* image = lb::Image::create();
        EXPECT_TRUE(image->initWithRawData(rgba.data(), w, h));
        const std::string path = writable_ + name;
        EXPECT_TRUE(image->saveToFile(path));
        return path;
    }
    std::string writeSolidPng(const std::string& name, int w, int h, lb::Color4B c) {
        return writePng(name, w, h, [c](int, int) { return c; });
    }
    // The same, as the game's art is kept: an 8-bit palette PNG (the colours' alpha in it) of
    // the colours fill(x, y) gives, at most 256 of them.
    template <class F>
    std::string writePalettePng(const std::string& name, int w, int h, F fill) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        EXPECT_NE(s, nullptr);
        if (!s) return "";
        std::vector<SDL_Color> colours;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const lb::Color4B c = fill(x, y);
                size_t i = 0;
                while (i < colours.size() && !(colours[i].r == c.r && colours[i].g == c.g &&
                                               colours[i].b == c.b && colours[i].a == c.a))
                    ++i;
                if (i == colours.size()) colours.push_back(SDL_Color{c.r, c.g, c.b, c.a});
                EXPECT_LT(i, 256u) << name << ": too many colours";
                static_cast<uint8_t*>(s->pixels)[static_cast<size_t>(y) * s->pitch + x] = static_cast<uint8_t>(i);
            }
        SDL_SetPaletteColors(s->format->palette, colours.data(), 0, static_cast<int>(std::min<size_t>(colours.size(), 256)));
        const std::string path = writable_ + name;
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return path;
    }

    std::unique_ptr<lb::Display> display_;
    lb::Scene* scene_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace lbtest
