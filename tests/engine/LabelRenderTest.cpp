// Labels on headless frames: where the ink falls inside the box.
#include <algorithm>

#include "engine/Director.h"
#include "engine/Label.h"
#include "support/DisplayFixture.h"

namespace {

using lb::TextHAlignment;
using lb::TextVAlignment;

// Each test builds a label, puts it in the middle of the window and draws one frame, then judges
// the result by the bounding box of the lit pixels. The window is 200 x 200, so (100, 100) is its
// centre whichever way y runs, and box edges follow by halving the box size.
class LabelRender : public lbtest::DisplayFixture {
protected:
    LabelRender() { width_ = height_ = 200; }

    // Both ends are inclusive pixel positions. The starting values are inverted, so the first
    // bright pixel replaces all four, and maxX still at -1 means none was found.
    struct Ink {
        int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        bool any() const { return maxX >= 0; }
    };
    // Bounding box of the bright pixels of the frame.
    Ink ink() const {
        Ink k;
        // Only the red channel is tested, which is enough for white text on black; the threshold
        // of 100 leaves out the faintest edge pixels.
        for (int y = 0; y < frameH_; ++y)
            for (int x = 0; x < frameW_; ++x)
                if (px(x, y)[0] > 100) {
                    k.minX = std::min(k.minX, x), k.maxX = std::max(k.maxX, x);
                    k.minY = std::min(k.minY, y), k.maxY = std::max(k.maxY, y);
                }
        return k;
    }
};

struct AlignCase {
    const char* name;
    TextHAlignment h;
    TextVAlignment v;
};

// Joins the ink helpers with the parameter, so that one test body runs once for each AlignCase.
class LabelAlignment : public LabelRender, public ::testing::WithParamInterface<AlignCase> {};

// A 160 x 80 box centred in the window spans x 20..180 and y 60..140 (from the top).
TEST_P(LabelAlignment, InkSitsInsideTheBoxWhereAsked) {
    const AlignCase c = GetParam();
    lb::Label* label = lb::Label::create("Hi", "Arial", 20, lb::Size(160, 80), c.h, c.v);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), lb::Size(160, 80));
    label->setPosition(100, 100);
    scene_->addChild(label);
    drawFrame();
    const Ink k = ink();
    // Fatal, as are the bounds below: the gaps computed next mean something only for real ink
    // inside the box.
    ASSERT_TRUE(k.any());
    ASSERT_GE(k.minX, 20);
    ASSERT_LT(k.maxX, 180);
    ASSERT_GE(k.minY, 60);
    ASSERT_LT(k.maxY, 140);
    // The last column inside the box is 179 and the last row 139, so ink touching an edge gives a
    // gap of 0. Ink from x 22 to 41 gives left 2 and right 138.
    const int left = k.minX - 20, right = 179 - k.maxX;
    const int top = k.minY - 60, bottom = 139 - k.maxY;
    switch (c.h) {
        // A right gap above 100 in a box 160 wide also means that the ink ends within the first 59
        // columns.
        case TextHAlignment::Left: EXPECT_LE(left, 4); EXPECT_GT(right, 100); break;
        case TextHAlignment::Center: EXPECT_NEAR(left, right, 3); break;
        case TextHAlignment::Right: EXPECT_LE(right, 4); EXPECT_GT(left, 100); break;
    }
    // A line is taller than the ink of "Hi" (room for accents and descenders).
    switch (c.v) {
        case TextVAlignment::Top: EXPECT_LE(top, 8); EXPECT_GT(bottom, 40); break;
        case TextVAlignment::Center: EXPECT_NEAR(top, bottom, 8); break;
        case TextVAlignment::Bottom: EXPECT_LE(bottom, 8); EXPECT_GT(top, 40); break;
    }
}

// The fourth case shares its horizontal setting with the second and its vertical one with the
// first, so mixing up the two axes would show. The names become part of the test names, where
// gtest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Boxes, LabelAlignment,
    ::testing::Values(AlignCase{"left_top", TextHAlignment::Left, TextVAlignment::Top},
                      AlignCase{"center_center", TextHAlignment::Center, TextVAlignment::Center},
                      AlignCase{"right_bottom", TextHAlignment::Right, TextVAlignment::Bottom},
                      AlignCase{"center_top", TextHAlignment::Center, TextVAlignment::Top}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// Words wrap at the box width and stay inside it; what does not fit below is cut off.
TEST_F(LabelRender, WrapsAtTheBoxWidthAndCutsOffBelow) {
    lb::Label* label = lb::Label::create("one two three four five six seven eight nine ten",
                                         "Arial", 16, lb::Size(60, 60), TextHAlignment::Left,
                                         TextVAlignment::Top);
    ASSERT_NE(label, nullptr);
    label->setPosition(100, 100);  // box x 70..130, y 70..130 from the top
    scene_->addChild(label);
    drawFrame();
    const Ink k = ink();
    ASSERT_TRUE(k.any());
    EXPECT_GE(k.minX, 70);
    EXPECT_LT(k.maxX, 130);
    EXPECT_GE(k.minY, 70);
    EXPECT_LT(k.maxY, 130);
    EXPECT_GT(k.maxY - k.minY, 40);  // several lines
}

// A box with no height is as tall as the wrapped text.
TEST_F(LabelRender, BoxOfWidthOnlyGrowsWithTheText) {
    lb::Label* label = lb::Label::create("one two three four five", "Arial", 16, lb::Size(60, 0),
                                         TextHAlignment::Center);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 60);
    // More than three lines' worth of the 16-point size, so the text must have wrapped.
    EXPECT_GT(label->getContentSize().height, 3 * 16);
    label->setPosition(100, 100);
    scene_->addChild(label);
    drawFrame();
    EXPECT_TRUE(ink().any());
}

TEST_F(LabelRender, SizeInPointsIsTheSameAtAnyContentScale) {
    lb::Label* one = lb::Label::create("Bride\nGirl", "Arial", 24);
    lb::Director::shared().setContentScaleFactor(2);
    lb::Label* two = lb::Label::create("Bride\nGirl", "Arial", 24);
    // Set back before the first ASSERT, which could leave the test early: the director is shared,
    // and the factor would stay at 2 for later tests.
    lb::Director::shared().setContentScaleFactor(1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Two lines of a 24-point font.
    EXPECT_GT(one->getContentSize().height, 48);
    EXPECT_LT(one->getContentSize().height, 72);
    EXPECT_NEAR(two->getContentSize().width, one->getContentSize().width, 2);
    EXPECT_NEAR(two->getContentSize().height, one->getContentSize().height, 2);
    // Content size stays in points while the texture is in pixels, so doubling the scale doubles
    // only the texture; the margin allows for rounding.
    EXPECT_NEAR(two->getTexture()->getPixelsHigh(), 2 * one->getTexture()->getPixelsHigh(), 3);
}

TEST_F(LabelRender, ColourTintsTheText) {
    lb::Label* label = lb::Label::create("Hello", "Arial", 30);
    ASSERT_NE(label, nullptr);
    label->setColor(lb::Color3B(255, 0, 0));
    label->setPosition(100, 100);
    scene_->addChild(label);
    drawFrame();
    int red = 0;
    for (int y = 0; y < frameH_; ++y)
        for (int x = 0; x < frameW_; ++x) {
            const uint8_t* p = px(x, y);
            // The sum is an int and cannot wrap, so 0 means that both green and blue are 0, on the
            // black background too.
            EXPECT_EQ(p[1] + p[2], 0);
            if (p[0] > 200) ++red;
        }
    EXPECT_GT(red, 50);
}

TEST_F(LabelRender, ChangingTheTextResizes) {
    lb::Label* label = lb::Label::create("", "Arial", 20);
    ASSERT_NE(label, nullptr);
    // Empty text still gives a label, of zero width, that can take text later.
    EXPECT_EQ(label->getContentSize().width, 0);
    label->setString("wider text");
    // Kept as a number, since the next setString changes the label's size.
    const float wide = label->getContentSize().width;
    EXPECT_GT(wide, 40);
    label->setString("w");
    EXPECT_LT(label->getContentSize().width, wide / 4);
}

}  // namespace
