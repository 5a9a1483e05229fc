// The SDL renderer's clip rectangles and colour layers, on headless frames.
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "support/DisplayFixture.h"

namespace {

using lb::Color4B;
using lb::Point;
using lb::Rect;

class RendererTest : public lbtest::DisplayFixture {
protected:
    // googletest runs the constructor before SetUp(), so the size is in place when the fixture
    // sets up.
    RendererTest() { width_ = 100, height_ = 80; }

    // Pixels (origin top-left) with any red in them, as a bounding box x0, y0, x1, y1.
    Rect redBox() const {
        // The box starts inside out, so the first red pixel sets all four sides. If x1 is still -1
        // at the end, nothing was red and the box is empty.
        int x0 = frameW_, y0 = frameH_, x1 = -1, y1 = -1;
        for (int y = 0; y < frameH_; ++y)
            for (int x = 0; x < frameW_; ++x)
                if (px(x, y)[0] > 0) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // Both ends are inclusive, hence the + 1: columns 10 to 39 are 30 wide.
        return x1 < 0 ? Rect() : Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }

    // One frame: clears, applies the clips (window points, y up), fills the whole window red.
    void fillThrough(std::initializer_list<Rect> clips) {
        lb::Renderer& r = display_->getRenderer();
        r.beginFrame(Color4B(0, 0, 0, 255));
        for (const Rect& c : clips) r.pushClip(c);
        const Point all[4] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}};
        r.fillQuad(all, Color4B(255, 0, 0, 255));
        // One pop for each push, before the frame ends, so that no clip carries over into the next
        // frame.
        for (size_t i = 0; i < clips.size(); ++i) r.popClip();
        r.endFrame();
        int w, h;
        // A failure here leaves only this function; the calling test goes on.
        ASSERT_TRUE(r.readPixels(w, h, pixels_));
        // redBox() goes by these sizes, so they must match the pixels just read.
        frameW_ = w, frameH_ = h;
    }
};

TEST_F(RendererTest, ClipsNestByIntersectionAndPopBack) {
    // Clips count y from the bottom, the expected boxes from the top. Nested: the overlap is x 25
    // to 40 and y 20 to 50, so its top is at 80 - 50 = 30 and the box is (25, 30, 15, 30). Partly
    // outside the window: x and y 0 to 10 remain, which is row 70 downwards.
    const struct {
        const char* name;
        std::initializer_list<Rect> clips;
        Rect expected;  // top-left origin
    } cases[] = {
        {"none", {}, Rect(0, 0, 100, 80)},
        {"one", {Rect(10, 20, 30, 40)}, Rect(10, 20, 30, 40)},
        {"nested", {Rect(10, 20, 30, 40), Rect(25, 0, 100, 50)}, Rect(25, 30, 15, 30)},
        {"disjoint", {Rect(0, 0, 10, 10), Rect(50, 50, 10, 10)}, Rect()},
        {"outside_window", {Rect(-50, -50, 60, 60)}, Rect(0, 70, 10, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillThrough(c.clips);
        EXPECT_EQ(redBox(), c.expected);
    }
    // After popping, drawing is unclipped again.
    fillThrough({});
    EXPECT_EQ(redBox(), Rect(0, 0, 100, 80));
}

TEST_F(RendererTest, ColourLayerFillsItsRectangleWithItsOpacity) {
    lb::LayerColor* layer = lb::LayerColor::create(Color4B(255, 0, 0, 255), 50, 40);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(10, 20);  // bottom-left corner, y up
    layer->setOpacity(128);
    scene_->addChild(layer);
    drawFrame();
    // The layer spans y 20 to 60 from the bottom, so its top is at 80 - 60 = 20 from the top.
    EXPECT_EQ(redBox(), Rect(10, 20, 50, 40));
    // Opacity 128 of 255 over the black background leaves about 128 of the full red.
    EXPECT_NEAR(px(30, 40)[0], 128, 2);
}

TEST_F(RendererTest, ImageItemWithoutItsOwnPressedPictureDarkens) {
    const std::string red = writeSolidPng("red.png", 20, 20, Color4B(255, 0, 0, 255));
    const std::string green = writeSolidPng("green.png", 20, 20, Color4B(0, 255, 0, 255));
    // Naming the same file twice counts as having no pressed picture of its own.
    lb::MenuItemImage* same = lb::MenuItemImage::create(red, red);
    lb::MenuItemImage* own = lb::MenuItemImage::create(red, green);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(own, nullptr);
    // A button whose picture is missing is still there, on a stand-in tile, to be pressed.
    lb::MenuItemImage* standIn = lb::MenuItemImage::create(writable_ + "absent.png", red);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->getContentSize(), lb::Size(lb::MenuItemImage::kStandInPoints, lb::MenuItemImage::kStandInPoints));
    auto* tile = dynamic_cast<lb::Sprite*>(standIn->getNormalImage());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getStandInFor(), writable_ + "absent.png");  // what it is meant to show
    // A sprite that shows its real picture stands in for nothing.
    EXPECT_EQ(dynamic_cast<lb::Sprite*>(same->getNormalImage())->getStandInFor(), "");
    lb::Menu* menu = lb::Menu::create({same, own});
    same->setPosition(-25, 0);  // menu at the window centre (50, 40)
    own->setPosition(25, 0);
    scene_->addChild(menu);
    // Called directly, without a touch, to put both items into their pressed state.
    same->selected();
    own->selected();
    drawFrame();
    // Pressed, the item shows three quarters of its brightness: 255 x 0.75 is about 191.
    EXPECT_NEAR(px(25, 40)[0], 191, 2);  // darkened red
    EXPECT_EQ(px(75, 40)[1], 255);       // its own pressed picture
    EXPECT_EQ(px(75, 40)[0], 0);
    same->unselected();
    drawFrame();
    // Letting go must bring back the full colour, not leave the darkening in place.
    EXPECT_EQ(px(25, 40)[0], 255);
}

TEST_F(RendererTest, LabelItemKeepsTheLabelColourAndTakesItsSize) {
    lb::Label* label = lb::Label::create("Go", "Arial", 20);
    ASSERT_NE(label, nullptr);
    // Set before the item is made, so the test shows that wrapping the label does not reset its
    // colour.
    label->setColor(lb::Color3B(255, 0, 0));
    lb::MenuItemLabel* item = lb::MenuItemLabel::create(label);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    scene_->addChild(lb::Menu::create({item}));
    drawFrame();
    int red = 0;
    // Each comparison adds 0 or 1. Asking for no green keeps white text from being counted as red.
    for (int y = 0; y < frameH_; ++y)
        for (int x = 0; x < frameW_; ++x) red += px(x, y)[0] > 200 && px(x, y)[1] == 0;
    EXPECT_GT(red, 20);
    // The new text goes through the item to the label, and the item must then take the label's new
    // size, or its own size would still be that of "Go".
    item->setString("Go on and on");
    EXPECT_GT(item->getContentSize().width, 2 * label->getContentSize().height);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
}

}  // namespace
