// Fonts opened ahead on a worker for labels sized by their words, and labels in boxes of fixed
// size, which need no font of the game thread's own: the same sizes and pixels, no font opened
// on the game thread.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/FrameTimers.h"
#include "engine/Label.h"
#include "support/DisplayFixture.h"
#include "work/WorkerPool.h"

namespace {

using lb::FrameTimers;
using lb::Label;

// Fonts the game thread opened since the last call.
int fontsOpened() {
    int n = 0;
    for (const FrameTimers::Entry& e : FrameTimers::take())
        if (e.name == "font opened") n += e.count;
    return n;
}

// Until the preparations asked for so far have run: they run one at a time, in order, with the
// rest of the work in order.
void waitForPreparations() {
    auto done = std::make_shared<std::atomic<bool>>(false);
    lb::detail::WorkerPool::submit([done] { *done = true; }, lb::detail::WorkerPool::Lane::InOrder);
    for (int i = 0; i < 10000 && !*done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(*done);
}

class LabelFontsAhead : public lbtest::DisplayFixture {
protected:
    LabelFontsAhead() { width_ = height_ = 160; }
    void SetUp() override {
        DisplayFixture::SetUp();
        FrameTimers::setEnabled(true);
        FrameTimers::take();
    }
    void TearDown() override {
        FrameTimers::setEnabled(false);
        DisplayFixture::TearDown();
    }
    // The frame showing only the label, once its pixels are made.
    std::vector<uint8_t> shown(Label* label) {
        label->setPosition(80, 80);
        scene_->addChild(label);
        drawFrame();
        label->removeFromParent();
        return pixels_;
    }
};

// Sizes no other label of this program uses, so that the font is fresh.
TEST_F(LabelFontsAhead, APreparedFontIsTakenAndMeasuresAsAFontJustOpened) {
    Label::prepareFont("Arial", 31);
    ASSERT_NO_FATAL_FAILURE(waitForPreparations());
    TTF_Font* fresh = TTF_OpenFont(Label::resolveFontPath("Arial").c_str(), 31);
    ASSERT_NE(fresh, nullptr);
    for (const char* text : {"Privacy Policy", "Hey, Day 7!", "W", "\xc3\x9c" "ber caf\xc3\xa9"}) {
        SCOPED_TRACE(text);
        Label* label = Label::create(text, "Arial", 31);
        ASSERT_NE(label, nullptr);
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(fresh, text, &w, &h), 0);
        EXPECT_EQ(label->getContentSize().width, static_cast<float>(w));
        EXPECT_EQ(label->getContentSize().height,
                  static_cast<float>(std::max(TTF_FontLineSkip(fresh), TTF_FontHeight(fresh))));
    }
    TTF_CloseFont(fresh);
    EXPECT_EQ(fontsOpened(), 0);
}

TEST_F(LabelFontsAhead, ALabelInAFixedBoxNeedsNoFontOfTheGameThreadsOwn) {
    ASSERT_NE(Label::create("Arial opens", "Arial", 12), nullptr);
    fontsOpened();
    const lb::Size box(150, 60);
    Label* boxed = Label::create("Veil and shoes for the bride", "Arial", 27, box, lb::TextHAlignment::Center);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->getContentSize(), box);
    EXPECT_EQ(fontsOpened(), 0);
    const std::vector<uint8_t> boxedPixels = shown(boxed);
    // The same label with the font open here too draws the very same pixels.
    ASSERT_NE(Label::create("open it here", "Arial", 27), nullptr);
    EXPECT_EQ(fontsOpened(), 1);
    Label* again = Label::create("Veil and shoes for the bride", "Arial", 27, box, lb::TextHAlignment::Center);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(shown(again) == boxedPixels);
    size_t lit = 0;  // white text on the black clear colour
    for (size_t i = 0; i + 3 < boxedPixels.size(); i += 4) lit += boxedPixels[i] > 128;
    EXPECT_GT(lit, 100u) << "no text drawn";
}

TEST_F(LabelFontsAhead, AFontFileThatDoesNotOpenStillGivesNoLabel) {
    const std::string broken = writable_ + "Broken.ttf";
    std::ofstream(broken, std::ios::binary) << "not a font at all";
    Label::prepareFont(broken, 20);
    ASSERT_NO_FATAL_FAILURE(waitForPreparations());
    EXPECT_EQ(Label::create("words", broken, 20), nullptr);
    EXPECT_EQ(Label::create("boxed", broken, 20, lb::Size(100, 40), lb::TextHAlignment::Left), nullptr);
}

}  // namespace
