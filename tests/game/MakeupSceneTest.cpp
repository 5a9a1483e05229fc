// The makeup scene played headless: picking from the grid, painting with the brush, the
// category buttons, the lipstick, locked daily-bonus items and the selections on entry.

#include "support/MakeoverFixture.h"

using namespace lb;

namespace {

// Each test enters a new scene, picks from the grid and checks the scene's pictures, brushes and
// buttons, and often the selections kept by the shared player. Painting counts move events: one
// adds 3 to the picture's opacity and 1.2 to the progress, and the 84th finishes it.
// bringBrushOver() may already use up some events and returns how many, so tests subtract that
// from the strokes they ask for. Category handlers are often called directly with a null sender,
// which saves finding their buttons.
class MakeupSceneTest : public lbtest::MakeoverFixture {
protected:
    MakeupScene* enter() {
        MakeupScene* s = start<MakeupScene>(&MakeupScene::scene);
        // A failure is recorded but does not stop the test, and the caller still gets the null.
        EXPECT_NE(s, nullptr);
        return s;
    }
    Player* player() { return GameManager::sharedGameManager()->player; }
};

// Pointers to members let one test body run on either category's own handler, picture and brush.
struct PaintCase {
    const char* name;
    void (MakeupScene::*category)(Object*);  // null: the blushes show on entry
    Ref<Sprite> MakeupScene::*picture;
    Ref<Sprite> MakeupScene::*brush;
};

class Painting : public MakeupSceneTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(Painting, TakesExactly84EventsOverThePictureAndThenShowsNext) {
    const PaintCase& c = GetParam();
    MakeupScene* s = enter();
    if (c.category) (s->*c.category)(nullptr);
    tapGridButton(s, 1);
    // Fetched after the pick, which is what creates the picture and the brush.
    Sprite* picture = (s->*c.picture).get();
    Sprite* brush = (s->*c.brush).get();
    ASSERT_TRUE(picture && brush);
    // The picture is in place from the start but fully transparent; painting fades it in.
    EXPECT_EQ(picture->getOpacity(), 0);
    EXPECT_FALSE(s->navButton->isVisible());

    // With the brush away from the picture nothing counts (the first move may count: the
    // brush is tested where it stood before the move).
    advance(1.2);
    down(hostCentre(brush));
    move(at(s, 0.88f, 0.12f));
    // Read after the first move, so an event counted by that move does not spoil the comparison.
    const uint8_t before = picture->getOpacity();
    // Swinging between 0.88 and 0.89 of the width makes each event a real change of place.
    for (int i = 0; i < 30; ++i) move(at(s, 0.88f + (i % 2) * 0.01f, 0.12f));
    EXPECT_EQ(picture->getOpacity(), before);
    up(at(s, 0.88f, 0.12f));

    const int counted = bringBrushOver(brush, picture);
    // One event short of the end: 83 * 3 = 249 for the opacity and 83 * 1.2 = 99.6 for the
    // progress.
    strokes(picture, 83 - counted);
    EXPECT_EQ(picture->getOpacity(), 249);
    EXPECT_NEAR(s->progressTimer->getPercentage(), 99.6f, 1e-3);
    EXPECT_FALSE(s->navButton->isVisible());

    strokes(picture, 1);
    // Another step of 3 would give 252, so the last event has to take the picture to full opacity,
    // bring up the next button and put the progress bar away together.
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_TRUE(s->navButton->isVisible());
    EXPECT_FALSE(s->progressBarShown);
    strokes(picture, 10);  // a finished picture counts no more
    EXPECT_EQ(picture->getOpacity(), 255);
    up(at(s, 0.5f, 0.5f));
    advance(0.6);
    // Once let go, the brush shrinks to nothing within the 0.6 s.
    EXPECT_EQ(brush->getScale(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BlushAndEyeShadow, Painting,
    ::testing::Values(PaintCase{"blush", nullptr, &MakeupScene::blushPicture, &MakeupScene::blushBrush},
                      PaintCase{"eyeshadow", &MakeupScene::onButtonEyeShadowClick, &MakeupScene::eyeShadowPicture,
                                &MakeupScene::eyeShadowBrush}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MakeupSceneTest, PicksStoreCopiesAndALipstickGoesOnAtOnceWithoutNext) {
    MakeupScene* s = enter();
    tapGridButton(s, 2);
    ASSERT_TRUE(player()->selectedBlush);
    // The index counts from 0, so the third record is blush_3.
    BaseItem* record = GameManager::sharedGameManager()->blushesData->at<BaseItem>(2);
    // The player must hold an object of its own with the same name, not the catalogue's record.
    EXPECT_NE(player()->selectedBlush.get(), static_cast<Blush*>(record));
    EXPECT_EQ(player()->selectedBlush->name->getString(), "blush_3");
    // A record's position is a fraction of the background, so it is scaled by the background's
    // width to give the place of the picture.
    EXPECT_EQ(s->blushPicture->getPosition().x, record->position.x * s->backgroundSize.width);

    s->onButtonLipstickClick(nullptr);
    tapGridButton(s, 0);
    ASSERT_TRUE(player()->selectedLipstick);
    EXPECT_EQ(player()->selectedLipstick->name->getString(), "lipstick_1");
    ASSERT_TRUE(s->lipPicture);
    // A lipstick takes no strokes: it is opaque at once and replaces the default lips, but does
    // not bring up the next button.
    EXPECT_EQ(s->lipPicture->getOpacity(), 255);
    EXPECT_FALSE(s->defaultLips->isVisible());
    EXPECT_FALSE(s->navButton->isVisible());
}

TEST_F(MakeupSceneTest, AGridButtonScrolledOutOfViewPicksNothing) {
    MakeupScene* s = enter();
    advance(1.5);
    MenuItem* hidden = s->itemButtons->at<MenuItem>(8);
    // Checks the premise first: if button 8 were in view, the rest would prove nothing.
    ASSERT_FALSE(s->itemScrollView->isNodeVisible(hidden));
    tapNode(hidden);
    s->blushButtonClick(hidden);  // even when the handler is reached
    EXPECT_FALSE(player()->selectedBlush);
    EXPECT_FALSE(s->blushPicture);
    EXPECT_FALSE(s->blushBrush);
}

TEST_F(MakeupSceneTest, SwitchingCategorySendsTheOtherBrushAwayAndKeepsTheHalfPaintedPicture) {
    MakeupScene* s = enter();
    s->onButtonEyeShadowClick(nullptr);
    tapGridButton(s, 0);
    const int counted = bringBrushOver(s->eyeShadowBrush, s->eyeShadowPicture);
    // 40 events at 3 each give the opacity of 120 checked below, well short of a finished picture.
    strokes(s->eyeShadowPicture, 40 - counted);
    up(at(s, 0.5f, 0.5f));
    ASSERT_EQ(s->eyeShadowPicture->getOpacity(), 120);
    ASSERT_TRUE(s->progressBarShown);

    // The eye shadow handler above has been called already; clearing here leaves the two later
    // category changes to be compared.
    lb::host::HostRegistry::shared().clearCalls();
    s->onButtonBlushOnClick(nullptr);
    EXPECT_EQ(s->mode, MakeupScene::MakeupBlush);
    EXPECT_FALSE(s->progressBarShown);
    advance(1.1);
    // Half a background width left of its edge, so the brush is out of the way.
    EXPECT_NEAR(s->eyeShadowBrush->getPositionX(), -0.5f * s->backgroundSize.width, 1e-3);
    EXPECT_EQ(s->eyeShadowPicture->getOpacity(), 120);
    EXPECT_EQ(s->eyeShadowPicture->getParent(), s->background.get());
    // The grid is filled anew for the category, one button for each blush record.
    EXPECT_EQ(s->itemButtons->count(), GameManager::sharedGameManager()->blushesData->count());
    s->onButtonLipstickClick(nullptr);
    // These labels are what the handlers report: "shirt" for the blushes and "shoe" for the
    // lipstick.
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"Engagement|Button|shirt", "Engagement|Button|shoe"}));
}

TEST_F(MakeupSceneTest, ALockedDailyBonusItemShowsThePopUpAndOnceUnlockedReportsEachUse) {
    MakeupScene* s = enter();
    // This is the shared catalogue's own record, so unlocking it below reaches the open scene
    // without building the grid again.
    BaseItem* bonus = GameManager::sharedGameManager()->blushesData->at<BaseItem>(4);  // blush_5
    ASSERT_TRUE(bonus->locked);
    tapGridButton(s, 4);
    EXPECT_TRUE(s->playBonusMessageShown);
    // A tap on a locked item ends at the pop-up: nothing is selected and nothing reported.
    EXPECT_FALSE(player()->selectedBlush);
    EXPECT_TRUE(analyticsEvents().empty());

    bonus->locked = false;  // what the daily bonus does
    advance(3);
    tapGridButton(s, 4);
    // The same item again: a repeated pick is reported a second time.
    tapGridButton(s, 4);
    EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{"Daily Bonus|Used|blush_5", "Daily Bonus|Used|blush_5"}));
    ASSERT_TRUE(player()->selectedBlush);
    EXPECT_EQ(player()->selectedBlush->name->getString(), "blush_5");
}

// The selections are looked at in the order eye shadow, lipstick, blush, and the first one found
// is cleared while those after it stay. With eye shadow and blush set, the eye shadow goes and the
// blush is kept; with the blush alone, the blush goes.
TEST_F(MakeupSceneTest, EntryClearsOnlyTheFirstSetOfEyeShadowLipstickAndBlush) {
    struct Case {
        bool eyeshade, lipstick, blush;
        bool keptEyeshade, keptLipstick, keptBlush;
    } cases[] = {
        {true, true, true, false, true, true},
        {false, true, true, false, false, true},
        {false, false, true, false, false, false},
        {true, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        Player* p = player();
        // All three are set or emptied on each turn, so nothing left from the row before can
        // change the result.
        p->selectedEyeshade = c.eyeshade ? Eyeshade::create("eyeshade_2", "EyeShade", "eyeshade_2", false, Point(0.6f, 0.6f)) : nullptr;
        p->selectedLipstick = c.lipstick ? Lipstick::create("lipstick_2", "Lipstick", "lipstick_2", false, Point(0.6f, 0.455f)) : nullptr;
        p->selectedBlush = c.blush ? Blush::create("blush_2", "Blush", "blush_2", false, Point(0.6f, 0.5f)) : nullptr;
        // The scene is built but never run, so the clearing has to happen while it is being made.
        Scene* scene = MakeupScene::scene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(static_cast<bool>(p->selectedEyeshade), c.keptEyeshade);
        EXPECT_EQ(static_cast<bool>(p->selectedLipstick), c.keptLipstick);
        EXPECT_EQ(static_cast<bool>(p->selectedBlush), c.keptBlush);
    }
}

TEST_F(MakeupSceneTest, NextGoesToTheDressUp) {
    MakeupScene* s = enter();
    tapGridButton(s, 0);
    const int counted = bringBrushOver(s->blushBrush, s->blushPicture);
    strokes(s->blushPicture, 84 - counted);
    up(at(s, 0.5f, 0.5f));
    ASSERT_TRUE(s->navButton->isVisible());
    tapNode(s->navButton);
    // Long enough for the fade to end and the new scene to be the running one.
    advance(0.7);
    EXPECT_NE(running<DressupScene>(), nullptr);
}

}  // namespace
