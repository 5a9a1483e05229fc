// Label text made on the workers ahead of its first drawing: every frame shows the text the
// label has then, exactly as a label made and drawn at once shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "support/DisplayFixture.h"

namespace {

class LabelTextAhead : public lbtest::DisplayFixture {
protected:
    LabelTextAhead() { width_ = height_ = 160; }

    // The frame with only a fresh label of the text, drawn after the workers had all the time
    // they wanted.
    std::vector<uint8_t> reference(const std::string& text) {
        lb::Label* label = lb::Label::create(text, "Arial", 18, lb::Size(150, 0), lb::TextHAlignment::Center);
        EXPECT_NE(label, nullptr);
        if (!label) return {};
        label->setPosition(80, 80);
        scene_->addChild(label);
        frame();
        drawFrame();
        label->removeFromParent();
        return pixels_;
    }
};

// Text set twice in a row before a frame, and then again on each frame: the frame shows the
// latest text, never the one before and never nothing.
TEST_F(LabelTextAhead, EachFrameShowsTheLatestText) {
    const std::vector<std::string> texts = {"Bride", "Veil and shoes", "A much longer line that wraps", "Hi"};
    std::vector<std::vector<uint8_t>> expected;
    for (const std::string& t : texts) expected.push_back(reference(t));

    lb::Label* label = lb::Label::create("first", "Arial", 18, lb::Size(150, 0), lb::TextHAlignment::Center);
    ASSERT_NE(label, nullptr);
    label->setPosition(80, 80);
    scene_->addChild(label);
    label->setString("second");
    label->setString(texts[0]);
    drawFrame();
    EXPECT_TRUE(pixels_ == expected[0]) << "the frame does not show the last text set";
    for (size_t i = 1; i < texts.size(); ++i) {
        label->setString(texts[i]);
        drawFrame();
        EXPECT_TRUE(pixels_ == expected[i]) << "frame " << i << " does not show \"" << texts[i] << "\"";
    }
}

// Labels dropped while their text is being made, and one whose text changes meanwhile: nothing
// is left waiting and the next label draws.
TEST_F(LabelTextAhead, LabelsDroppedWhileTheirTextIsMade) {
    const std::vector<uint8_t> expected = reference("Still here");
    std::string words;
    for (int i = 0; i < 60; ++i) words += "lace bloom ";
    for (int i = 0; i < 20; ++i) {
        lb::Label* gone = lb::Label::create(words, "Arial", 18, lb::Size(150, 0), lb::TextHAlignment::Left);
        ASSERT_NE(gone, nullptr);
        if (i % 2) gone->setString(words + "again");
    }
    frame();  // the pool lets go of them
    lb::Label* label = lb::Label::create("Still here", "Arial", 18, lb::Size(150, 0), lb::TextHAlignment::Center);
    ASSERT_NE(label, nullptr);
    label->setPosition(80, 80);
    scene_->addChild(label);
    drawFrame();
    EXPECT_TRUE(pixels_ == expected);
}

// The size is known at once, before the pixels are made.
TEST_F(LabelTextAhead, SizeIsKnownBeforeThePixels) {
    lb::Label* label = lb::Label::create("Lacebloom", "Arial", 20);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_GT(label->getTexture()->getPixelsWide(), 40);
    EXPECT_NEAR(label->getContentSize().width, label->getTexture()->getPixelsWide(), 1);
}

}  // namespace
