// The makeover drawn headless: each facial step, a painted face, a dressed bride and the final
// screen. Each check compares what is on screen where a tool or a picture should land with the
// same place before. With LACEBLOOM_SCREENSHOT_DIR set, every frame looked at is saved there.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Display.h"
#include "support/MakeoverFixture.h"

using namespace lb;

namespace {

// SetUp opens an offscreen display of the fixture's size, and look() draws one frame and reads it
// back into pixels_. pixel() and changedShare() work from that buffer, so a test calls look()
// before either, and copies pixels_ first when it needs an earlier frame to compare with. Between
// looks the tests drive a scene with touches and let time pass. hostRect() turns a node into the
// host pixels that the buffer is indexed by.
class MakeoverScreens : public lbtest::MakeoverFixture {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment. This has to come
        // before Display::open, since SDL picks its driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        MakeoverFixture::SetUp();
        DisplayOptions options;
        options.width = static_cast<int>(width_);
        options.height = static_cast<int>(height_);
        options.headless = true;
        display_ = Display::open(options);
        ASSERT_TRUE(display_);
        Director::shared().setFrameSize(width_, height_);
        Director::shared().setClearColor(Color4B(0, 0, 0, 255));
    }
    void TearDown() override {
        MakeoverFixture::TearDown();
        // The display goes last, so the fixture's own teardown still runs with it open.
        display_.reset();
    }

    // Draws one frame, reads it back and saves it under `name` when a folder is given.
    void look(const std::string& name) {
        Director& d = Director::shared();
        // Drawing is switched off again straight after this frame, so the frames stepped between
        // two looks are not drawn.
        d.setDrawingEnabled(true);
        frame(0);
        d.setDrawingEnabled(false);
        ASSERT_TRUE(display_->getRenderer().readPixels(w_, h_, pixels_));
        if (const char* dir = std::getenv("LACEBLOOM_SCREENSHOT_DIR")) display_->saveFramePNG(std::string(dir) + "/" + name + ".png");
    }
    // The colour on screen at a host point (as of the last look).
    Color4B pixel(const Point& h) const {
        // A point off the screen reads the nearest edge pixel instead of running past the buffer.
        // Without an earlier look() w_ and h_ are 0 and the clamp has no valid range.
        const int x = std::clamp(static_cast<int>(h.x), 0, w_ - 1), y = std::clamp(static_cast<int>(h.y), 0, h_ - 1);
        // Rows follow each other, four bytes a pixel: on a frame 100 wide, point (3, 2) starts at
        // byte (2 * 100 + 3) * 4 = 812.
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * w_ + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    // Share of a 12 x 12 grid of points over the host rectangle whose colour differs between
    // two frames.
    double changedShare(const std::vector<uint8_t>& before, const Rect& area) const {
        int changed = 0;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                // The half step samples the middle of each cell: an area 120 wide starting at 0 is
                // read at 5, 15 and so on up to 115.
                const int x = std::clamp(static_cast<int>(area.origin.x + area.size.width * (i + 0.5f) / 12), 0, w_ - 1);
                const int y = std::clamp(static_cast<int>(area.origin.y + area.size.height * (j + 0.5f) / 12), 0, h_ - 1);
                // The same offset is used in both frames, so `before` must come from a look at the
                // same screen size.
                const size_t k = (static_cast<size_t>(y) * w_ + x) * 4;
                const Color4B a(before[k], before[k + 1], before[k + 2], 255), b(pixels_[k], pixels_[k + 1], pixels_[k + 2], 255);
                changed += differs(a, b);
            }
        // Out of 144 points, a share above 0.1 takes at least 15 changed ones and a share above
        // 0.3 at least 44.
        return changed / 144.0;
    }
    // A node's rectangle in host pixels.
    Rect hostRect(const Node* node) const {
        // Two opposite corners are enough for a node that is not turned. Either may come out
        // smaller in host pixels, so the minimum and the absolute difference keep the size
        // positive.
        const Point a = host(node, Point(0, 0));
        const Point b = host(node, Point(node->getContentSize().width, node->getContentSize().height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
    static bool differs(const Color4B& a, const Color4B& b) {
        // The three channel differences are added up: 8 + 8 + 8 = 24 still counts as the same
        // colour, 8 + 8 + 9 = 25 does not. Alpha is left out.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
    }

    std::unique_ptr<Display> display_;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> pixels_;
};

TEST_F(MakeoverScreens, EveryFacialStepShowsItsToolOverTheFace) {
    SoapScene* s = start<SoapScene>(&SoapScene::scene);
    ASSERT_NE(s, nullptr);
    look("facial_0_entry");
    // A copy, because the next look() overwrites pixels_.
    const std::vector<uint8_t> entry = pixels_;
    advance(1.5);
    look("facial_1_wash");
    EXPECT_GT(changedShare(entry, hostRect(s->shower)), 0.1) << "the shower pops in";

    washFace(s);
    look("facial_2_mask");
    EXPECT_GT(changedShare(entry, hostRect(s->dirt)), 0.1) << "the dirt is off";
    // The mask is compared with the washed face, not with the entry frame, where the missing dirt
    // alone would already count as change.
    const std::vector<uint8_t> washed = pixels_;
    paintMask(s);
    look("facial_3_rinse");
    EXPECT_GT(changedShare(washed, hostRect(s->mask)), 0.3) << "the mask covers the face";
    rinseFace(s);
    look("facial_4_pimples");
    popPimples(s);
    look("facial_5_cream");
    tapNode(s->creamBottle);
    advance(0.5);
    look("facial_5_cream_blob");
    rubCream(s);
    look("facial_6_steam");
    tapNode(s->steamerButton);
    // Two seconds stop in the middle of the steaming for a picture; the 3.5 s below complete it
    // before the next button is checked.
    advance(2.0);
    look("facial_6_steaming");
    advance(3.5);
    look("facial_7_next");
    EXPECT_TRUE(s->navButton->isVisible());
}

TEST_F(MakeoverScreens, APaintedFaceShowsItsMakeup) {
    MakeupScene* s = start<MakeupScene>(&MakeupScene::scene);
    ASSERT_NE(s, nullptr);
    advance(1.5);
    look("makeup_0_entry");
    tapGridButton(s, 2);
    Sprite* blush = s->blushPicture;
    // The picture exists once an item is picked. Its position is in its parent's space, hence
    // hostInParent, and the point lies 0.3 of its width to the side.
    const Point cheek = hostInParent(blush, blush->getPosition() + Point(0.3f * blush->getContentSize().width, 0));
    // Still the colour from the entry look, taken before the blush was picked.
    const Color4B bare = pixel(cheek);
    const int counted = bringBrushOver(s->blushBrush, blush);
    // Events counted while the brush was brought over are taken off, so this stops at 40 of the 84
    // that finish a picture; the 44 below make up the rest.
    strokes(blush, 40 - counted);
    look("makeup_1_half_painted");
    strokes(blush, 44);
    up(cheek);
    tapNode(buttonAt(s, 0.8f, 0.1f));
    tapGridButton(s, 3);
    tapNode(buttonAt(s, 0.55f, 0.07f));
    tapGridButton(s, 1);
    const int shadowCounted = bringBrushOver(s->eyeShadowBrush, s->eyeShadowPicture);
    strokes(s->eyeShadowPicture, 84 - shadowCounted);
    up(cheek);
    // The brush was let go right on the cheek. This gives it time to shrink away, so that the
    // colour read there is the face's.
    advance(1.0);
    look("makeup_2_painted");
    EXPECT_TRUE(differs(pixel(cheek), bare)) << "the blush shows on the cheek";
}

TEST_F(MakeoverScreens, ADressedBrideAndTheFinalScreen) {
    Player* p = GameManager::sharedGameManager()->player;
    // The makeup scene is skipped, so its results are put into the player before start() builds
    // the dress-up.
    p->selectedBlush = Blush::create("blush_3", "Blush", "blush_3", false, Point(0.6f, 0.5f));
    p->selectedEyeshade = Eyeshade::create("eyeshade_2", "EyeShade", "eyeshade_2", false, Point(0.6f, 0.6f));
    p->selectedLipstick = Lipstick::create("lipstick_4", "Lipstick", "lipstick_4", false, Point(0.6f, 0.455f));
    DressupScene* s = start<DressupScene>(&DressupScene::scene);
    ASSERT_NE(s, nullptr);
    advance(1.5);
    look("dressup_0_entry");
    const std::vector<uint8_t> bare = pixels_;
    for (float x : {0.26f, 0.38f, 0.5f, 0.62f, 0.74f}) {
        tapNode(buttonAt(s, x, 0.05f));
        tapGridButton(s, 2);
    }
    advance(1.5);
    look("dressup_1_dressed");
    // The shoes and the front veil are worn too but not measured here.
    for (Sprite* worn : {s->veilBack.get(), s->dressSprite.get(), s->hairSprite.get(), s->purseSprite.get()})
        EXPECT_GT(changedShare(bare, hostRect(worn)), 0.1);
    const std::vector<uint8_t> dressed = pixels_;
    tapNode(s->navButton);
    // Half a second catches the frame on its way in; the longer wait below lets it settle.
    advance(0.5);
    look("dressup_2_frame_spinning");
    advance(5.0);
    look("dressup_3_final");
    EXPECT_GT(changedShare(dressed, hostRect(s->photoFrame)), 0.1) << "the photo frame is up";
}

}  // namespace
