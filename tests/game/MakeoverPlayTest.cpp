// One whole makeover played with touches only: character selection, facial, makeup, dress-up,
// the final screen and back through Replay, with what the game told the host on the way.

#include "engine/FileUtils.h"
#include "support/MakeoverFixture.h"

#include "BuildConfig.h"
#include "CharacterSelectionScene.h"
#include "VelkoAdServiceX.h"

using namespace lb;

namespace {

class MakeoverPlay : public lbtest::MakeoverFixture {
protected:
    // Taps a menu item once it has grown in, then lets the 0.5 s fade finish.
    template <class Next>
    Next* tapAndWait(Node* button) {
        tapNode(button);
        advance(0.7);
        Next* next = running<Next>();
        EXPECT_NE(next, nullptr);
        return next;
    }
    void paintPicked(MakeupScene* s, Sprite* brush, Sprite* picture) {
        ASSERT_TRUE(brush && picture);
        const int counted = bringBrushOver(brush, picture);
        strokes(picture, 84 - counted);
        up(at(s, 0.5f, 0.5f));
        EXPECT_EQ(picture->getOpacity(), 255);
    }
};

TEST_F(MakeoverPlay, FromTheCharacterSelectionToTheFinalScreenAndBackThroughReplay) {
    VelkoAdServiceX::sharedVelkoAdServiceX()->VAS_Initialize();
    auto* select = start<CharacterSelectionScene>(&CharacterSelectionScene::scene);
    ASSERT_NE(select, nullptr);
    advance(2.5);  // the girls grow in; the start interstitial is asked for after 1 s

    SoapScene* facial = tapAndWait<SoapScene>(select->girlThreeButton);
    ASSERT_NE(facial, nullptr);
    EXPECT_EQ(GameManager::sharedGameManager()->player->selectedCharacter->name->getString(), "girlThree");
    advance(1.5);
    playFacialToSteam(facial);
    tapNode(facial->steamerButton);
    advance(5.6);
    MakeupScene* makeup = tapAndWait<MakeupScene>(facial->navButton);
    ASSERT_NE(makeup, nullptr);

    tapGridButton(makeup, 0);  // the blushes show on entry
    paintPicked(makeup, makeup->blushBrush, makeup->blushPicture);
    tapNode(buttonAt(makeup, 0.55f, 0.07f));  // eye shadow
    tapGridButton(makeup, 1);
    paintPicked(makeup, makeup->eyeShadowBrush, makeup->eyeShadowPicture);
    tapNode(buttonAt(makeup, 0.8f, 0.1f));  // lipstick
    tapGridButton(makeup, 2);
    advance(1.0);
    DressupScene* dressup = tapAndWait<DressupScene>(makeup->navButton);
    ASSERT_NE(dressup, nullptr);
    EXPECT_TRUE(dressup->blushPicture && dressup->eyeShadowPicture && dressup->lipstickPicture);

    // Dress, purse, hair, shoes, veil: one item each.
    for (float x : {0.26f, 0.38f, 0.5f, 0.62f, 0.74f}) {
        tapNode(buttonAt(dressup, x, 0.05f));
        tapGridButton(dressup, 1);
    }
    Player* p = GameManager::sharedGameManager()->player;
    EXPECT_EQ(p->selectedDress->name->getString(), "Dress_2");
    EXPECT_EQ(p->selectedPurse->name->getString(), "Purse_2");
    EXPECT_EQ(p->selectedHair->name->getString(), "hair_2");
    EXPECT_EQ(p->selectedShoes->name->getString(), "Shoes_2");
    EXPECT_EQ(p->selectedVeil->name->getString(), "Veils_2");
    advance(1.0);
    tapNode(dressup->navButton);
    advance(4.5);  // the frame spins in, the Share button grows
    MenuItem* share = buttonAt(dressup, 0.5f, 0.15f);
    MenuItem* replay = buttonAt(dressup, 0.8f, 0.4f);
    ASSERT_TRUE(share && replay);
    tapNode(share);
    EXPECT_NE(tapAndWait<CharacterSelectionScene>(replay), nullptr);

    const std::string shareText = BuildConfig::shared().getString("shareText");
    const std::vector<std::string> expected = {
        "GASendScreenMeasure(Character Selection)",
        "GASendEvent(Monetization|Ad_Served|Interstitial_Served_AdMob)",
        "adMobPresentInterstaial()",
        "GASendEvent(Game_Play|Selection|GirlThree)",
        "GASendScreenMeasure(Makeup Screen)",  // the facial scene reports this name too
        "GASendScreenMeasure(Makeup Screen)",
        "GASendEvent(Engagement|Button|jeans)",
        "GASendEvent(Engagement|Button|shoe)",
        "GASendScreenMeasure(Makeover Screen)",
        "GASendEvent(Engagement|Button|shoe)",  // the dress button
        "GASendScreenMeasure(Final Screen)",
        "GASendEvent(CrossPromotion|Ad_Served|Interstitial_Served_Chartboost)",
        "showInterstitial(cb_end_loop)",
        "GASendEvent(Networking|Share|FConnect)",
        "viralShare(Lacebloom Bride Girl|" + shareText + "|lacebloom_bride_mirelle)",
        "GASendEvent(Networking|Button|Replay)",
        "GASendScreenMeasure(Character Selection)",
    };
    EXPECT_EQ(callsIn({"GASendScreenMeasure", "GASendEvent", "viralShare", "adMobPresentInterstaial", "showInterstitial"}),
              expected);
}

}  // namespace

namespace {

// With no pictures at all (an empty resource folder) every screen still builds, takes touches
// and moves on.
TEST_F(MakeoverPlay, ScenesWithoutTheirPicturesStillBuildAndMoveOn) {
    struct RestoreRoot {
        ~RestoreRoot() { FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT); }
    } restore;
    FileUtils::shared().setResourceRoot(lbtest::makeTempDir("lb-nopictures"));
    SoapScene* facial = start<SoapScene>(&SoapScene::scene);
    ASSERT_NE(facial, nullptr);
    advance(1.5);
    scrub(facial->shower, 120, at(facial, 0.5f, 0.5f));
    up(at(facial, 0.5f, 0.5f));
    advance(3);
    tapAt(at(facial, 0.5f, 0.5f));
    facial->nextBtnPressed();
    advance(0.7);
    MakeupScene* makeup = running<MakeupScene>();
    ASSERT_NE(makeup, nullptr);
    makeup->onButtonEyeShadowClick(nullptr);
    makeup->onButtonLipstickClick(nullptr);
    scrub(makeup->face, 30, at(makeup, 0.5f, 0.5f));
    up(at(makeup, 0.5f, 0.5f));
    makeup->nextBtnPressed();
    advance(0.7);
    DressupScene* dressup = running<DressupScene>();
    ASSERT_NE(dressup, nullptr);
    dressup->onButtobVeilClick(nullptr);
    dressup->nextBtnPressed();
    advance(6);
    dressup->buttonShareCallBack(nullptr);
    dressup->buttonReplyCallBack(nullptr);
    advance(0.7);
    EXPECT_NE(running<CharacterSelectionScene>(), nullptr);
}

}  // namespace
