// Every phone and tablet shape from 9:21 to 3:4: the content scale, what of each background is
// visible, and the bleed pictures that fill a tall screen above and below the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/SceneFixture.h"

#include "BaseScene.h"
#include "CharacterSelectionScene.h"
#include "CrossPromoX.h"
#include "DressupScene.h"
#include "LoadingScene.h"
#include "MainMenuScene.h"
#include "MakeupScene.h"
#include "PlayGameScene.h"
#include "ScreenLayout.h"
#include "SoapScene.h"

using namespace lb;

namespace {

struct Shape {
    const char* name;
    int width, height;
    float scale;                   // art pixels per point
    float visibleW, visibleH;      // the window in art pixels
};

const Shape kShapes[] = {
    {"w1080x2520_9x21", 1080, 2520, 576.0f / 1080, 576, 1344},
    {"w1080x2400_9x20", 1080, 2400, 576.0f / 1080, 576, 1280},
    {"w720x1600_9x20", 720, 1600, 0.8f, 576, 1280},
    {"w1080x2160_9x18", 1080, 2160, 576.0f / 1080, 576, 1152},
    {"w1080x1920_9x16", 1080, 1920, 1024.0f / 1920, 576, 1024},
    {"w540x960_9x16", 540, 960, 1024.0f / 960, 576, 1024},
    {"w800x1280_10x16", 800, 1280, 0.8f, 640, 1024},
    {"w768x1024_3x4", 768, 1024, 1.0f, 768, 1024},
};

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

TEST(ContentScale, FitsTheMiddle576AcrossOnNarrowScreensAndTheFullHeightOtherwise) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(ScreenLayout::contentScaleFor(Size(s.width, s.height)), s.scale, 1e-5);
        Director::shared().setFrameSize(s.width, s.height);
        Director::shared().setContentScaleFactor(s.scale);
        const Size visible = ScreenLayout::visibleArtSize();
        EXPECT_NEAR(visible.width, s.visibleW, 0.01);
        EXPECT_NEAR(visible.height, s.visibleH, 0.01);
    }
    // 9:16 and wider keep 1024 / height exactly.
    EXPECT_EQ(ScreenLayout::contentScaleFor(Size(720, 1280)), 1024.0f / 1280);
    EXPECT_EQ(ScreenLayout::contentScaleFor(Size(1536, 2048)), 1024.0f / 2048);
    EXPECT_EQ(ScreenLayout::contentScaleFor(Size(0, 0)), 1.0f);
    Director::shared().reset();
}

// A game screen built at one shape.
class ScreenShapes : public lbtest::SceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    ScreenShapes() {
        width_ = static_cast<float>(GetParam().width);
        height_ = static_cast<float>(GetParam().height);
    }

    struct Screen {
        const char* name;
        std::function<Scene*()> make;
    };
    static std::vector<Screen> screens() {
        return {
            {"loading", [] { return CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(MainMenuScene::create()); }},
            {"play-game", [] { return CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameScene(MainMenuScene::create()); }},
            {"main menu", &MainMenuScene::scene},
            {"character selection", &CharacterSelectionScene::scene},
            {"facial", &SoapScene::scene},
            {"makeup", &MakeupScene::scene},
            {"dress-up", &DressupScene::scene},
        };
    }
    // Runs the screen and returns its base layer.
    BaseScene* show(const Screen& screen) {
        Director::shared().runWithScene(screen.make());
        frame();
        Scene* scene = Director::shared().getRunningScene();
        for (const auto& c : scene ? scene->getChildren() : std::vector<Ref<Node>>{})
            if (auto* layer = dynamic_cast<BaseScene*>(c.get())) return layer;
        return nullptr;
    }
    // The background's children drawn behind it (its bleed pictures).
    static std::vector<Sprite*> bleeds(BaseScene* s) {
        std::vector<Sprite*> out;
        for (const auto& c : s->background->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(c.get()); sprite && c->getZOrder() < 0) out.push_back(sprite);
        return out;
    }
};

TEST_P(ScreenShapes, EveryBackgroundShowsItsMiddle576AndBleedFillsTheHeightBeyondIt) {
    const Shape& shape = GetParam();
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        BaseScene* s = show(screen);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->background, nullptr);
        // The background keeps its size (768 x 1024 art pixels), so every fraction-of-background
        // position is the same; what the window shows of it is measured in art pixels here.
        const float W = s->backgroundSize.width, H = s->backgroundSize.height;
        EXPECT_NEAR(W * shape.scale, 768, 0.05);
        EXPECT_NEAR(H * shape.scale, 1024, 0.05);
        const Rect visible = ScreenLayout::visibleRectIn(s->background);
        const float art = 768 / W;
        EXPECT_NEAR(visible.size.width * art, shape.visibleW, 0.05);
        EXPECT_NEAR(visible.size.height * art, shape.visibleH, 0.05);
        EXPECT_LE(visible.minX() * art, 96.01f);
        EXPECT_GE(visible.maxX() * art, 671.99f);

        // From the bottom of the window to its top, the background or a bleed picture is drawn.
        const float slack = 0.01f;
        float below = 0, above = H;
        for (Sprite* b : bleeds(s)) {
            const Rect box = b->boundingBox();
            EXPECT_NEAR(box.size.width, W, slack);
            if (box.maxY() <= slack) below = std::min(below, box.minY());
            if (box.minY() >= H - slack) above = std::max(above, box.maxY());
        }
        EXPECT_LE(below, visible.minY() + slack);
        EXPECT_GE(above, visible.maxY() - slack);
        // A screen that shows the whole background and no more loads no bleed.
        if (shape.visibleH <= 1024) {
            EXPECT_TRUE(bleeds(s).empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes), shapeName);

}  // namespace
