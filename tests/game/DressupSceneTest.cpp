// The dress-up scene played headless: the makeup brought from the makeup scene, putting items
// on, daily-bonus items, the drawing order and the final screen.

#include <map>

#include "support/MakeoverFixture.h"

#include "BuildConfig.h"
#include "CharacterSelectionScene.h"

using namespace lb;

namespace {

class DressupSceneTest : public lbtest::MakeoverFixture {
protected:
    // Each call builds and starts a new scene, so whatever the scene is to find on the player has
    // to be set before it. The check is an EXPECT because gtest's ASSERT macros can't be used in a
    // function that returns a value.
    DressupScene* enter() {
        DressupScene* s = start<DressupScene>(&DressupScene::scene);
        EXPECT_NE(s, nullptr);
        return s;
    }
    Player* player() { return GameManager::sharedGameManager()->player; }
    // Counts direct children only, adding 1 for each match. A count shows a sprite left behind by
    // an earlier pick, which the scene's own pointer to the newest one would hide.
    static int childrenAtZ(const Node* parent, int z) {
        int n = 0;
        for (const auto& c : parent->getChildren()) n += c->getZOrder() == z;
        return n;
    }
    std::vector<std::string> screens() { return hostCalls("GASendScreenMeasure"); }
};

// A veil is two sprites, a front part at z 32 and a back part at z 1, around the girl. A second
// pick has to replace both; a leftover would make a count 2.
TEST_F(DressupSceneTest, PickingAVeilTwiceLeavesOneFrontAndOneBackPart) {
    DressupScene* s = enter();
    s->onButtobVeilClick(nullptr);
    tapGridButton(s, 0);
    tapGridButton(s, 2);
    EXPECT_EQ(childrenAtZ(s->background, 32), 1);
    EXPECT_EQ(childrenAtZ(s->background, 1), 1);
    ASSERT_TRUE(player()->selectedVeil);
    EXPECT_EQ(player()->selectedVeil->name->getString(), "Veils_3");
    EXPECT_EQ(s->veilFront->getParent(), s->background.get());
    // The back part has its own horizontal place, 0.41 of the width, while the front part follows
    // the item's position of 0.37.
    EXPECT_EQ(s->veilBack->getPosition().x, 0.41f * s->backgroundSize.width);
    const Point front = s->veilFront->getPosition();
    EXPECT_NEAR(front.x, 0.37f * s->backgroundSize.width, 1e-3);
    EXPECT_NEAR(front.y, 0.71f * s->backgroundSize.height, 1e-3);
}

// The lock is looked at when the button is tapped: the same button in the same open grid refuses
// the shoe first and puts it on after the flag changes. The refusal leaves no sprite, no selection
// and no event.
TEST_F(DressupSceneTest, ABonusShoeIsRefusedWhileLockedAndReportedByItsPictureNameOnceUnlocked) {
    DressupScene* s = enter();
    s->onButtonShoeClick(nullptr);
    BaseItem* shoe = GameManager::sharedGameManager()->shoesData->at<BaseItem>(6);  // Shoes_7 / Shoe_7
    ASSERT_TRUE(shoe->locked);
    tapGridButton(s, 6);
    EXPECT_TRUE(s->playBonusMessageShown);
    EXPECT_FALSE(s->shoesSprite);
    EXPECT_FALSE(player()->selectedShoes);
    EXPECT_TRUE(analyticsEvents().empty());

    shoe->locked = false;  // what the daily bonus does
    tapGridButton(s, 6);
    EXPECT_EQ(analyticsEvents(), std::vector<std::string>{"Daily Bonus|Used|Shoe_7"});
    ASSERT_TRUE(s->shoesSprite);
    EXPECT_EQ(player()->selectedShoes->name->getString(), "Shoes_7");
    EXPECT_TRUE(s->navButton->isVisible());
}

// Dress and hair are worn from the start, so a pick changes the texture of the existing sprite and
// doesn't make a new one. Place and size are noted before the tap and compared exactly afterwards,
// so a new picture may not move or resize what is worn.
TEST_F(DressupSceneTest, DressAndHairSwapTheirPicturesKeepingPlaceAndSize) {
    DressupScene* s = enter();
    struct Case {
        // Pointers to members let one loop drive both categories: the handler that opens the grid,
        // then the sprite it changes.
        void (DressupScene::*category)(Object*);
        Ref<Sprite> DressupScene::*sprite;
        size_t index;
    } cases[] = {{&DressupScene::onButtonDressClick, &DressupScene::dressSprite, 2},
                 {&DressupScene::onButtonHairClick, &DressupScene::hairSprite, 3}};
    for (const Case& c : cases) {
        (s->*c.category)(nullptr);
        Sprite* worn = (s->*c.sprite).get();
        const Point place = worn->getPosition();
        const Size size = worn->getContentSize();
        Texture2D* before = worn->getTexture();
        tapGridButton(s, c.index);
        EXPECT_EQ((s->*c.sprite).get(), worn);
        EXPECT_NE(worn->getTexture(), before);
        EXPECT_EQ(worn->getPosition().x, place.x);
        EXPECT_EQ(worn->getPosition().y, place.y);
        EXPECT_EQ(worn->getContentSize().width, size.width);
        EXPECT_EQ(worn->getContentSize().height, size.height);
    }
    EXPECT_EQ(player()->selectedDress->name->getString(), "Dress_3");
    EXPECT_EQ(player()->selectedHair->name->getString(), "hair_4");
}

TEST_F(DressupSceneTest, TheMakeupOfTheMakeupSceneIsDrawnAtItsFixedPointsAndNothingForNone) {
    DressupScene* bare = enter();
    EXPECT_FALSE(bare->blushPicture);
    EXPECT_FALSE(bare->eyeShadowPicture);
    EXPECT_FALSE(bare->lipstickPicture);

    // The positions given here are the items' own and play no part in this scene: the blush says
    // 0.6 and 0.5 but is drawn at 0.386 and 0.78 of the background, scaled to 0.21.
    player()->selectedBlush = Blush::create("blush_2", "Blush", "blush_2", false, Point(0.6f, 0.5f));
    player()->selectedLipstick = Lipstick::create("lipstick_3", "Lipstick", "lipstick_3", false, Point(0.6f, 0.455f));
    DressupScene* s = enter();
    ASSERT_TRUE(s->blushPicture && s->lipstickPicture);
    EXPECT_FALSE(s->eyeShadowPicture);
    EXPECT_NEAR(s->blushPicture->getPositionX(), 0.386f * s->backgroundSize.width, 1e-3);
    EXPECT_NEAR(s->blushPicture->getPositionY(), 0.78f * s->backgroundSize.height, 1e-3);
    EXPECT_FLOAT_EQ(s->blushPicture->getScale(), 0.21f);
    EXPECT_FLOAT_EQ(s->lipstickPicture->getScale(), 0.25f);
}

// An entry takes off one thing, the first it finds in the order of the test's name. With hair,
// purse and shoes set, the first entry clears the hair, the second the purse, and the shoes are
// still on.
TEST_F(DressupSceneTest, EntryClearsOnlyTheFirstSetOfDressHairPurseVeilAndShoes) {
    Player* p = player();
    p->selectedHair = Hair::create("hair_2", "Hair", "Hair_2", false, Point(0.58f, 0.5f));
    p->selectedPurse = Purse::create("Purse_2", "Purse", "Purse_2", false, Point(0.55f, 0.45f));
    p->selectedShoes = Shoes::create("Shoes_2", "Shoes", "Shoe_2", false, Point(0.39f, 0.15f));
    ASSERT_NE(DressupScene::scene(), nullptr);
    EXPECT_FALSE(p->selectedHair);
    EXPECT_TRUE(p->selectedPurse);
    EXPECT_TRUE(p->selectedShoes);
    ASSERT_NE(DressupScene::scene(), nullptr);
    EXPECT_FALSE(p->selectedPurse);
    EXPECT_TRUE(p->selectedShoes);
}

TEST_F(DressupSceneTest, WornThingsAreDrawnFromTheBackVeilToTheFinalButtons) {
    // Makeup is picked up while the scene is built, so all three kinds are set before enter().
    player()->selectedBlush = Blush::create("blush_2", "Blush", "blush_2", false, Point(0.6f, 0.5f));
    player()->selectedEyeshade = Eyeshade::create("eyeshade_2", "EyeShade", "eyeshade_2", false, Point(0.6f, 0.6f));
    player()->selectedLipstick = Lipstick::create("lipstick_3", "Lipstick", "lipstick_3", false, Point(0.6f, 0.455f));
    DressupScene* s = enter();
    s->onButtonBagClick(nullptr);
    tapGridButton(s, 0);
    s->onButtonShoeClick(nullptr);
    tapGridButton(s, 0);
    s->onButtobVeilClick(nullptr);
    tapGridButton(s, 0);
    // The photo frame and the final buttons' menu belong to the final screen, so it is opened
    // before the order is read.
    tapNode(s->navButton);
    // Filled after the taps, because the pairs copy plain pointers and the purse, shoes and veil
    // sprites come from those taps.
    const std::vector<std::pair<Node*, int>> order = {
        {s->veilBack, 1},       {s->girl, 2},           {s->dressSprite, 3},     {s->lipstickPicture, 4},
        {s->blushPicture, 5},   {s->eyeShadowPicture, 5}, {s->purseSprite, 10},  {s->shoesSprite, 10},
        {s->eyeMakeup, 15},     {s->hairSprite, 31},    {s->veilFront, 32},      {s->photoFrame, 38},
    };
    for (const auto& [node, z] : order) {
        ASSERT_NE(node, nullptr);
        // Z orders compare only among children of one parent, so a shared parent is part of the
        // check.
        EXPECT_EQ(node->getParent(), s->background.get());
        EXPECT_EQ(node->getZOrder(), z);
    }
    EXPECT_EQ(childrenAtZ(s->background, 44), 1);  // the final buttons' menu
}

TEST_F(DressupSceneTest, NextOpensTheFinalScreenOnlyOnce) {
    DressupScene* s = enter();
    tapGridButton(s, 1);
    ASSERT_TRUE(s->navButton->isVisible());
    // Drops the calls made on entry, so the list at the end holds only the screens reported from
    // here on.
    lb::host::HostRegistry::shared().clearCalls();
    // Noted while the button still shows, so that the second tap lands on the same spot after it
    // is hidden.
    const Point next = hostCentre(s->navButton);
    tapAt(next);
    EXPECT_FALSE(s->navButton->isVisible());
    EXPECT_FALSE(s->navButton->isEnabled());
    // Long enough for the frame's animation to end at full size after one whole turn, and for the
    // grid to have moved to 1.5 widths.
    advance(1.1);
    EXPECT_FLOAT_EQ(s->photoFrame->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(s->photoFrame->getRotation(), 360.0f);
    EXPECT_NEAR(s->gridFrame->getPositionX(), 1.5f * s->backgroundSize.width, 1e-3);
    // The hidden button must not react: a second opening would report "Final Screen" twice.
    tapAt(next);
    advance(1.0);
    EXPECT_FALSE(s->navButton->isVisible());
    EXPECT_EQ(screens(), std::vector<std::string>{"Final Screen"});
}

TEST_F(DressupSceneTest, TheFinalButtonsShareAndGoBackToTheCharacterSelection) {
    struct Case {
        void (DressupScene::*button)(Object*);
        std::string event;
        bool leaves;
    } cases[] = {
        {&DressupScene::buttonShareCallBack, "Networking|Share|FConnect", false},
        {&DressupScene::buttonReplyCallBack, "Networking|Button|Replay", true},
        {&DressupScene::buttonNextCharactreCallback, "Game_Play|Button|Next Character", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Two of the buttons leave the scene, so each case starts with a new one.
        DressupScene* s = enter();
        s->nextBtnPressed();
        // Entry and the final screen make host calls of their own; clearing them leaves the
        // button's report as the single event.
        lb::host::HostRegistry::shared().clearCalls();
        (s->*c.button)(nullptr);
        EXPECT_EQ(analyticsEvents(), std::vector<std::string>{c.event});
        // Gives a change of scene time to finish. The share case waits as well, to show that it
        // stays where it is.
        advance(0.7);
        EXPECT_EQ(running<CharacterSelectionScene>() != nullptr, c.leaves);
        if (!c.leaves) {
            const std::string text = BuildConfig::shared().getString("shareText");
            // With an empty text the comparison below would pass without showing that the
            // configured text is passed on.
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(hostCalls("viralShare"),
                      std::vector<std::string>{"Lacebloom Bride Girl|" + text + "|lacebloom_bride_mirelle"});
        }
    }
}

}  // namespace
