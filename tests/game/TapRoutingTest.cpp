#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/HostEntry.h"
#include "engine/MenuItem.h"
#include "engine/Transitions.h"
#include "support/SceneFixture.h"

#include "Character.h"
#include "CharacterSelectionScene.h"
#include "GameManager.h"
#include "PlayBonusMessage.h"
#include "SoundManager.h"

using namespace lb;

namespace {

struct Shape {
    float width, height;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << " x " << s.height; }

std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" + std::to_string(static_cast<int>(info.param.height));
}

// Taps as the hosts do: pixels, origin top-left, through the host's touch entry.
void hostTap(const Point& pixels) {
    entry::touchesBegin(0, pixels.x, pixels.y);
    entry::touchesEnd(0, pixels.x, pixels.y);
}

class TapsByShapeTest : public lbtest::SceneFixture, public ::testing::WithParamInterface<Shape> {
protected:
    TapsByShapeTest() {
        width_ = GetParam().width;
        height_ = GetParam().height;
    }
    void TearDown() override {
        SoundManager::sharedSoundManager()->soundEnabled = true;
        SceneFixture::TearDown();
    }

    // A point of the button, in host pixels, where the third girl's button lies beneath it when
    // they overlap (the tap the girl used to steal), else the button's centre.
    Point pointOver(const MenuItem* button, const MenuItem* girl) const {
        const Size s = button->getContentSize();
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 10; ++j) {
                const Point world = button->convertToWorldSpace(Point(s.width * i / 10, s.height * j / 10));
                if (girl->containsWorldPoint(world)) return Point(world.x, height_ - world.y);
            }
        return hostCentre(button);
    }
    static size_t count(const std::vector<std::string>& events, const std::string& e) {
        return static_cast<size_t>(std::count(events.begin(), events.end(), e));
    }
};

TEST_P(TapsByShapeTest, SoundCameraAndReplayAnswerWhereTheyAreDrawnOverTheThirdGirl) {
    auto* s = start<CharacterSelectionScene>(&CharacterSelectionScene::scene);
    ASSERT_NE(s, nullptr);
    advance(2.1);  // the girls have grown to full size
    hostTap(hostCentre(s->settingsButton));
    advance(0.5);
    ASSERT_TRUE(s->menuOpen);
    int overlaps = 0;
    for (const MenuItem* b : {static_cast<MenuItem*>(s->soundButton.get()), static_cast<MenuItem*>(s->cameraButton.get()),
                              static_cast<MenuItem*>(s->replayButton.get())}) {
        const Point c = pointOver(b, s->girlThreeButton);
        overlaps += s->girlThreeButton->containsWorldPoint(Point(c.x, height_ - c.y));
    }
    // Where the drop-down lies over the girl (all three buttons, at every shape, with the art as
    // it is), the taps below are aimed at the overlap.
    RecordProperty("taps_over_the_third_girl", overlaps);

    hostTap(pointOver(s->soundButton, s->girlThreeButton));
    frame();
    EXPECT_FALSE(SoundManager::sharedSoundManager()->soundEnabled);
    hostTap(pointOver(s->soundButton, s->girlThreeButton));
    frame();
    EXPECT_TRUE(SoundManager::sharedSoundManager()->soundEnabled);

    hostTap(pointOver(s->cameraButton, s->girlThreeButton));
    frame();
    EXPECT_EQ(count(analyticsEvents(), "Engagement|Share|Picture"), 1u);

    hostTap(pointOver(s->replayButton, s->girlThreeButton));
    frame();
    EXPECT_EQ(count(analyticsEvents(), "GamePlay|Button|Replay"), 1u);
    EXPECT_NE(dynamic_cast<TransitionScene*>(Director::shared().getRunningScene()), nullptr);

    // The girl beneath heard none of it.
    EXPECT_EQ(count(analyticsEvents(), "Game_Play|Selection|GirlThree"), 0u);
}

TEST_P(TapsByShapeTest, WithTheDropDownClosedTheThirdGirlTakesHerTap) {
    auto* s = start<CharacterSelectionScene>(&CharacterSelectionScene::scene);
    ASSERT_NE(s, nullptr);
    advance(2.1);
    // The hidden buttons sit on the settings button; the girl's centre is hers alone.
    hostTap(hostCentre(s->girlThreeButton));
    frame();
    EXPECT_EQ(count(analyticsEvents(), "Game_Play|Selection|GirlThree"), 1u);
}

// On the shapes where the banner, slid up, reaches over girl two.
using BannerOverTheGirlTest = TapsByShapeTest;

TEST_P(BannerOverTheGirlTest, TheLockedGirlBannerKeepsTheGirlItCoversFromATap) {
    auto* s = start<CharacterSelectionScene>(&CharacterSelectionScene::scene);
    ASSERT_NE(s, nullptr);
    advance(2.1);
    // Fresh install: girl two is locked; her tap slides the banner up over her.
    ASSERT_TRUE(GameManager::sharedGameManager()->characterData->at<Character>(1)->locked);
    hostTap(hostCentre(s->girlTwoButton));
    advance(0.5);
    ASSERT_NE(s->playBonusMessage, nullptr);
    ASSERT_TRUE(s->playBonusMessageShown);
    const size_t before = count(analyticsEvents(), "Game_Play|Selection|GirlTwo");
    // A point of a girl's button that the banner covers.
    Sprite* banner = s->playBonusMessage->banner;
    ASSERT_NE(banner, nullptr);
    Point covered;
    bool found = false;
    const Size g = s->girlTwoButton->getContentSize();
    for (int i = 1; i < 10 && !found; ++i)
        for (int j = 1; j < 10 && !found; ++j) {
            const Point w = s->girlTwoButton->convertToWorldSpace(Point(g.width * i / 10, g.height * j / 10));
            if (banner->containsWorldPoint(w)) covered = w, found = true;
        }
    ASSERT_TRUE(found) << "the banner covers part of girl two";
    hostTap(Point(covered.x, height_ - covered.y));
    frame();
    EXPECT_EQ(count(analyticsEvents(), "Game_Play|Selection|GirlTwo"), before);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TapsByShapeTest,
                         ::testing::Values(Shape{540, 960}, Shape{1080, 2400}, Shape{720, 1600}, Shape{800, 1280},
                                           Shape{768, 1024}),
                         shapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, BannerOverTheGirlTest,
                         ::testing::Values(Shape{540, 960}, Shape{800, 1280}, Shape{768, 1024}), shapeName);

}  // namespace
