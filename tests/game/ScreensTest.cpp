/*
 * Runs the character selection scene, the main menu, the daily bonus board and the dialogs under
 * Google Test, and checks them through node state, stored settings, analytics events and recorded
 * host calls. A test usually builds a scene, puts it on the shared director, calls a button
 * handler or sends a tap or key, then steps time and looks at the result. Two kinds of time are in
 * play: advance() moves animations and timers, while now_ is the clock handed to the daily bonus.
 * Because the managers are shared singletons, the fixture resets them around each test, and a
 * restart of the app can be simulated in mid-test by resetting them and reloading the settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileWriter.h"
#include "engine/HostRegistry.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/MenuItemLabel.h"
#include "engine/MessageBox.h"
#include "engine/ScrollView.h"
#include "engine/SettingsStore.h"
#include "engine/TextureCache.h"
#include "engine/Transitions.h"
#include "support/GameFixture.h"

#include "AppDelegate.h"
#include "BaseItem.h"
#include "CharacterSelectionScene.h"
#include "DailyBonus.h"
#include "DailyBonusBoard.h"
#include "DailyBonusMessage.h"
#include "ExitDialog.h"
#include "GameManager.h"
#include "MainMenuScene.h"
#include "ScreenLayout.h"
#include "SoapScene.h"
#include "SoundManager.h"
#include "VelkoAdServiceX.h"
#include "VelkoPrivacyPolicyX.h"

using namespace lb;

namespace {

// Both values are in milliseconds: 24 * 60 * 60 * 1000 = 86400000. The start time lies 28800000
// ms, or eight hours, past a multiple of kDay, so small changes to now_ do not cross such a
// boundary.
constexpr int64_t kDay = 86400000;
constexpr int64_t kInstall = 1766476800000;

// Drives the real screens headless: a fixed step, the shipped resources, a clock of our own.
class ScreensTest : public lbtest::GameFixture {
protected:
    // The order matters: now_ gets its value before the clock lambda can be asked for it, and the
    // clock is in place before newProcess() sets up the bonus.
    void SetUp() override {
        GameFixture::SetUp();
        // Set afresh for each test, because some tests put their own content scale on the shared
        // director and do not restore it themselves.
        Director::shared().setContentScaleFactor(ScreenLayout::contentScaleFor(Size(width_, height_)));
        now_ = kInstall;
        DailyBonus::setClock([this] { return now_; });
        newProcess();
    }
    // The clock lambda captures this fixture, so it has to be taken out of DailyBonus before the
    // fixture object is destroyed. The player and the sound switch live in singletons that outlast
    // the test, so they go back to their defaults here.
    void TearDown() override {
        DailyBonus::resetForTesting();
        DailyBonus::setClock(nullptr);
        GameManager* gm = GameManager::sharedGameManager();
        gm->getData();
        gm->player->setDefaultValues();
        SoundManager::sharedSoundManager()->soundEnabled = true;
        GameFixture::TearDown();
    }
    // What a new process does at start-up, for the parts these screens read.
    void newProcess() {
        // The singletons are not rebuilt, so their in-memory state is put back by hand. What
        // carries over from one simulated process to the next is what the settings store reads
        // back on reload(), along with now_.
        DailyBonus::resetForTesting();
        SettingsStore::shared().reload();
        GameManager* gm = GameManager::sharedGameManager();
        gm->getData();
        gm->player->setDefaultValues();
        gm->isAfterFirstSession = false;
        gm->rateUsAutoPopUpChecked = false;
        DailyBonus* bonus = DailyBonus::dailyLoginBouns();
        // Items go in table order, and that order decides the day they belong to: the item at
        // index 43 is the one the board shows as Day44.
        for (const auto& item : *AppDelegate::dailyBonusRewardItems()) bonus->addBonusItem(static_cast<BaseItem*>(item.get()));
        VelkoAdServiceX::sharedVelkoAdServiceX()->VAS_Initialize();
    }
    // Makes the scene current, runs one frame so that the replacement takes effect, then returns
    // the scene's first direct child that is a T. Gives nullptr when there is no such child;
    // layers nested deeper are not searched. The pointer is not owning, so it must not be used
    // once its scene has been replaced and released.
    template <class T>
    T* show(Scene* scene) {
        Director::shared().replaceScene(scene);
        frame();
        for (const auto& c : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(c.get())) return layer;
        return nullptr;
    }
    // Taps the centre of a node, in host pixels (origin top-left).
    void tapNode(Node* n) {
        // The centre is worked out in the node's own space, converted to world space with its
        // origin at the bottom, then flipped for the host. On a screen 1000 high, a centre at
        // world y 300 is tapped at y 700.
        Point c = n->convertToWorldSpace(Point(n->getContentSize().width / 2, n->getContentSize().height / 2));
        tap(c.x, height_ - c.y);
        frame();
    }
    // The lock pictures a girl button carries.
    static int lockMarks(Node* button) {
        // The cache hands back the same texture object for the same path, so comparing pointers is
        // enough to tell whether a sprite shows the lock. Children that are not sprites are
        // skipped.
        Texture2D* lock = TextureCache::shared().addImage("Game UI/lock.png");
        int n = 0;
        for (const auto& c : button->getChildren())
            if (auto* sprite = dynamic_cast<Sprite*>(c.get())) n += sprite->getTexture() == lock;
        return n;
    }
    // Counts exact matches of the whole string, so an event with an extra suffix is not included.
    static size_t count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<size_t>(std::count(v.begin(), v.end(), s));
    }
    // The time reported to DailyBonus. advance() does not change it; a test that needs a later day
    // assigns it directly.
    int64_t now_;
};

// Checks that the drop-down survives being reversed in mid-animation. After the first opening,
// three more clicks close, open and close it with just one frame between them, so the menu must
// end closed, and the animations that were cut short must not leave a button visible or away from
// home.
TEST_F(ScreensTest, SettingsDropDownOpensAndTwoQuickTapsEndWithButtonsHiddenAtTheSettingsButton) {
    auto* s = show<CharacterSelectionScene>(CharacterSelectionScene::scene());
    ASSERT_NE(s, nullptr);
    // Read before the menu opens, since this is the point the four buttons must return to exactly.
    Point home = s->settingsButton->getPosition();
    s->onMenuButtonClicked();
    EXPECT_TRUE(s->menuOpen);
    advance(0.5);
    EXPECT_TRUE(s->homeButton->isVisible());
    // The first button rests 1.15 of its own height below the settings button: with a height of
    // 100 and home.y at 500, that is y 385.
    EXPECT_NEAR(s->homeButton->getPositionY(), home.y - 1.15f * s->homeButton->getContentSize().height, 0.01);
    EXPECT_LT(s->cameraButton->getPositionY(), s->replayButton->getPositionY());

    s->onMenuButtonClicked();  // close
    frame();
    s->onMenuButtonClicked();  // open again at once
    frame();
    s->onMenuButtonClicked();  // and close before anything arrives
    advance(0.5);
    EXPECT_FALSE(s->menuOpen);
    for (MenuItem* b : {static_cast<MenuItem*>(s->homeButton.get()), static_cast<MenuItem*>(s->soundButton.get()),
                        static_cast<MenuItem*>(s->replayButton.get()), static_cast<MenuItem*>(s->cameraButton.get())}) {
        EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(b->getPosition(), home);
    }
}

// Toggling the sound pauses and resumes the background music and swaps the icon, but leaves a
// running looped effect alone and sends no analytics event. The icon is compared by texture
// pointer, so switching back must restore the very same texture.
TEST_F(ScreensTest, SoundButtonTogglesOnlyTheSwitchAndTheIcon) {
    auto* s = show<CharacterSelectionScene>(CharacterSelectionScene::scene());
    SoundManager* sound = SoundManager::sharedSoundManager();
    AudioEngine& audio = AudioEngine::shared();
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());
    AudioEngine::EffectId loop = audio.playEffect("Sounds/SFX/Mask_Brush.wav", true);
    ASSERT_NE(loop, AudioEngine::kInvalidEffect);
    Texture2D* onIcon = s->soundIcon->getTexture();
    s->onSoundButtonClicked();
    EXPECT_FALSE(sound->soundEnabled);
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_NE(s->soundIcon->getTexture(), onIcon);
    s->onSoundButtonClicked();
    EXPECT_TRUE(sound->soundEnabled);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(s->soundIcon->getTexture(), onIcon);
    EXPECT_TRUE(audio.isEffectPlaying(loop));  // a looping effect plays on throughout
    audio.stopEffect(loop);

    // No click sound, in either direction; the settings button beside it does click.
    std::vector<std::string> effects;
    // The listener holds a reference to the local vector, so it is cleared below before the vector
    // goes out of scope. An ASSERT placed between the two calls could return early and leave the
    // listener behind.
    audio.setEffectListener([&effects](const std::string& path) { effects.push_back(path); });
    s->onSoundButtonClicked();
    s->onSoundButtonClicked();
    EXPECT_TRUE(effects.empty()) << effects.front();
    s->onMenuButtonClicked();
    audio.setEffectListener(nullptr);
    EXPECT_EQ(effects, (std::vector<std::string>{"Sounds/Click.wav"}));
    EXPECT_TRUE(analyticsEvents().empty());
}

// The first event comes with the click, the second together with the screenshot. Checking at 2.1 s
// and again at 2.1 + 0.2 = 2.3 s brackets the delay without depending on the exact frame.
TEST_F(ScreensTest, PhotoSendsTwoEventsTwoPointTwoSecondsApartAndOneScreenshotCall) {
    auto* s = show<CharacterSelectionScene>(CharacterSelectionScene::scene());
    host::HostRegistry::shared().clearCalls();
    s->onCameraButtonClicked();
    EXPECT_EQ(count(analyticsEvents(), "Engagement|Share|Picture"), 1u);
    advance(2.1);
    EXPECT_EQ(count(analyticsEvents(), "Engagement|Share|Picture"), 1u);
    EXPECT_TRUE(hostCalls("saveScreenshotToGallery").empty());
    advance(0.2);
    EXPECT_EQ(count(analyticsEvents(), "Engagement|Share|Picture"), 2u);
    EXPECT_EQ(hostCalls("saveScreenshotToGallery"), (std::vector<std::string>{"lacebloom_bride_mirelle"}));
}

TEST_F(ScreensTest, MoveInBoundKeepsToolsInsideThePicture) {
    auto* s = show<CharacterSelectionScene>(CharacterSelectionScene::scene());
    const float W = s->backgroundSize.width, H = s->backgroundSize.height;
    // Input and expected position as fractions of the picture size. The cases show x held to
    // 0.3..0.9 and y to 0.1..0.8: (0.95, 0.05) becomes (0.9, 0.1), while the corner (0.3, 0.1) and
    // the point (0.5, 0.5) stay where they are.
    struct Case {
        float x, y, ex, ey;
    } cases[] = {
        {0.95f, 0.05f, 0.9f, 0.1f}, {0.1f, 0.5f, 0.3f, 0.5f}, {0.5f, 0.85f, 0.5f, 0.8f},
        {0.5f, 0.5f, 0.5f, 0.5f},   {0.3f, 0.1f, 0.3f, 0.1f},
    };
    Ref<Node> n = Node::create();
    for (const Case& c : cases) {
        s->moveInBound(n, Point(c.x * W, c.y * H));
        EXPECT_NEAR(n->getPositionX(), c.ex * W, 0.01) << c.x << "," << c.y;
        EXPECT_NEAR(n->getPositionY(), c.ey * H, 0.01) << c.x << "," << c.y;
    }
    s->moveInBound(nullptr, Point(0, 0));  // no tool: nothing happens
}

// Tapping a locked girl still records her as the selected character, but raises the message
// instead of changing the scene. The second tap comes 1.0 s into the hold, and the message is down
// 1.5 s later, at 2.5 s in total.
TEST_F(ScreensTest, LockedGirlShowsThePopUpWhichIgnoresTapsWhileUp) {
    auto* s = show<CharacterSelectionScene>(CharacterSelectionScene::scene());
    ASSERT_TRUE(GameManager::sharedGameManager()->characterData->at<BaseItem>(1)->locked);
    EXPECT_EQ(lockMarks(s->girlTwoButton), 1);
    EXPECT_EQ(lockMarks(s->girlOneButton), 0);
    EXPECT_EQ(lockMarks(s->girlThreeButton), 0);
    advance(2.1);  // the buttons have grown
    s->girlTwoCallback();
    ASSERT_TRUE(s->playBonusMessageShown);
    EXPECT_EQ(GameManager::sharedGameManager()->player->selectedCharacter,
              GameManager::sharedGameManager()->characterData->objectAtIndex(1));
    advance(1.0);
    s->girlTwoCallback();  // ignored: it is still up, the hold is not restarted
    advance(1.5);
    EXPECT_FALSE(s->playBonusMessageShown);
    advance(0.5);
    // A y below zero means the message has slid out past the bottom edge, not merely been flagged
    // as hidden.
    EXPECT_LT(s->playBonusMessage->getPositionY(), 0);
    EXPECT_EQ(runningLayer<CharacterSelectionScene>(), s);
}

TEST_F(ScreensTest, AnUnlockedGirlTwoIsBuiltWithoutTheMarkAndLeadsToTheFacialScene) {
    // Must come before scene() builds the buttons, because the lock picture is added while they
    // are built.
    GameManager::sharedGameManager()->characterData->at<BaseItem>(1)->locked = false;
    auto* s = show<CharacterSelectionScene>(CharacterSelectionScene::scene());
    EXPECT_EQ(lockMarks(s->girlTwoButton), 0);
    s->girlTwoCallback();
    EXPECT_FALSE(s->playBonusMessageShown);
    advance(0.6);
    EXPECT_NE(runningLayer<SoapScene>(), nullptr);
    EXPECT_EQ(count(analyticsEvents(), "Game_Play|Selection|GirlTwo"), 1u);
}

// Both sides of the box derive from the screen width, 0.7 and 0.4 of it, so the 7:4 shape holds on
// any screen height. The font size is divided by the content scale: 40 / 0.8 gives 50.
TEST_F(ScreensTest, ExitDialogBoxKeepsSevenToFourAndItsQuestionFollowsTheContentScale) {
    Director::shared().setContentScaleFactor(0.8f);
    Ref<ExitDialog> dialog = ExitDialog::createWith(nullptr, "", nullptr);
    LayerColor* box = childOf<LayerColor>(dialog);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getContentSize().width, 0.7f * width_);
    EXPECT_FLOAT_EQ(box->getContentSize().height, 0.4f * width_);
    Label* question = childOf<Label>(box);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getString(), "Do you want to quit ?");
    EXPECT_FLOAT_EQ(question->getFontSize(), 50);
}

TEST_F(ScreensTest, UnlockedGirlLeadsToTheFacialSceneAndGameStartIsAskedAfterOneSecond) {
    // Replaces the host's answer for this test and is removed on the last line. The checks in
    // between are EXPECTs, which carry on after a failure, so the removal is still reached; an
    // ASSERT would return before it.
    host::HostRegistry::shared().add("com/velkoapps/AdNetworks/AdsHandler", "NetworkIsPresent", "()I",
                                     [](const std::vector<host::HostArg>&) { return host::HostResult::ofInt(2); });
    auto* s = show<CharacterSelectionScene>(CharacterSelectionScene::scene());
    // Searches for a substring, because just the "Ad_Served" part of the event matters here. It
    // counts afresh on each call, which allows the 0 at 0.9 s and the 1 at 1.1 s to be compared.
    auto served = [] {
        size_t n = 0;
        for (const auto& e : lbtest::GameFixture::analyticsEvents()) n += e.find("Ad_Served") != std::string::npos;
        return n;
    };
    advance(0.9);
    EXPECT_EQ(served(), 0u);
    advance(0.2);
    EXPECT_EQ(served(), 1u);
    s->girlOneCallback();
    advance(0.6);
    EXPECT_NE(runningLayer<SoapScene>(), nullptr);
    EXPECT_EQ(count(analyticsEvents(), "Game_Play|Selection|GirlOne"), 1u);
    host::HostRegistry::shared().remove("com/velkoapps/AdNetworks/AdsHandler", "NetworkIsPresent", "()I");
}

TEST_F(ScreensTest, MainMenuFirstRunShowsThePrivacyPanelSchedulesTheReminderAndOffersNoRating) {
    auto* m = show<MainMenuScene>(MainMenuScene::scene());
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->privacyPolicyLayer.get(), nullptr);
    EXPECT_EQ(hostCalls("VN_setupLocalNotifications"),
              (std::vector<std::string>{"Lacebloom Bride Girl|Collect your daily bonus NOW!|86460"}));
    advance(1.6);
    EXPECT_TRUE(hostCalls("rateApp").empty());
    // The default of -1 tells a stored count of 0 apart from a key that was not written.
    EXPECT_EQ(SettingsStore::shared().getIntegerForKey("GameSessionCount", -1), 0);
    // Accepting the policy keeps later visits free of it.
    m->privacyPolicyLayer->okayBtnCallback(nullptr);
    EXPECT_TRUE(SettingsStore::shared().getBoolForKey("VelkoPrivacyPolicy"));
    auto* again = show<MainMenuScene>(MainMenuScene::scene());
    EXPECT_EQ(again->privacyPolicyLayer.get(), nullptr);
    EXPECT_EQ(hostCalls("VN_setupLocalNotifications").size(), 1u);  // second visit: no reminder
}

// Needs two simulated processes: the first records the install, the second runs a day later and
// finds a reward due. The clock is moved after newProcess() and still takes effect, as the reward
// is decided when the menu is built.
TEST_F(ScreensTest, MainMenuWithARewardDueShowsTheMessageWithButtonsOffUntilItCloses) {
    SettingsStore::shared().setBoolForKey("VelkoPrivacyPolicy", true);
    show<MainMenuScene>(MainMenuScene::scene());  // first run of this install
    newProcess();
    now_ = kInstall + kDay;
    host::HostRegistry::shared().clearCalls();
    auto* m = show<MainMenuScene>(MainMenuScene::scene());
    auto findMessage = [m] {
        DailyBonusMessage* found = nullptr;
        for (const auto& c : m->getChildren())
            if (auto* d = dynamic_cast<DailyBonusMessage*>(c.get())) found = d;
        return found;
    };
    // The message waits until the unlock is on the disk; the buttons are off meanwhile.
    ASSERT_NE(GameManager::sharedGameManager()->mainMenuButtons.get(), nullptr);
    EXPECT_FALSE(GameManager::sharedGameManager()->mainMenuButtons->isEnabled());
    // Waits for the pending writes, after which the message can appear. Looking for it before this
    // point would depend on the timing of the disk.
    FileWriter::flush();
    DailyBonusMessage* message = findMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getZOrder(), 103);
    // rfind with position 0 matches at the very start of the text and nowhere else, so this is a
    // prefix check and the rest of the message may vary.
    EXPECT_EQ(message->message.rfind("You have unlocked \n a Purse.", 0), 0u);
    Label* greeting = childOf<Label>(message->background);
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->getString(), "Hey " + message->message);
    EXPECT_EQ(hostCalls("VN_setupLocalNotifications").size(), 1u);
    Menu* buttons = GameManager::sharedGameManager()->mainMenuButtons.get();
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->isEnabled());
    // A weak reference, because the message is freed as it closes: the raw pointer must not be
    // used after the animation, whereas this one turns false. The buttons are still off at 0.2 s
    // and back on at 0.3 s.
    WeakRef<DailyBonusMessage> weakMessage = message;
    message->destroySelf(nullptr);
    advance(0.2);
    EXPECT_FALSE(buttons->isEnabled());
    advance(0.1);
    EXPECT_TRUE(buttons->isEnabled());
    frame();
    EXPECT_FALSE(weakMessage);  // removed and released
    // A process whose first menu build delivered a reward does not ask for a rating later on.
    advance(1.5);
    EXPECT_TRUE(hostCalls("rateApp").empty());
}

// Each round is one process that opens the menu once. The calls are cleared at its start, so an
// entry in offers belongs to that process alone, and now_ stays put so that no daily reward falls
// due and suppresses the offer.
TEST_F(ScreensTest, RateUsIsOfferedInTheSecondProcessOnly) {
    SettingsStore::shared().setBoolForKey("VelkoPrivacyPolicy", true);
    std::vector<size_t> offers;
    for (int process = 0; process < 3; ++process) {
        newProcess();
        host::HostRegistry::shared().clearCalls();
        show<MainMenuScene>(MainMenuScene::scene());
        advance(1.6);
        offers.push_back(hostCalls("rateApp").size());
    }
    EXPECT_EQ(offers, (std::vector<size_t>{0, 1, 0}));
}

TEST_F(ScreensTest, PrivacyPanelAcceptedWhileSlidingInLeavesTheViewAndStaysInTheMenu) {
    auto* m = show<MainMenuScene>(MainMenuScene::scene());
    // An owning reference keeps the panel alive for the checks below, whatever accepting it does
    // to the menu's own pointer.
    Ref<VelkoPrivacyPolicyX> panel = m->privacyPolicyLayer;
    ASSERT_NE(panel.get(), nullptr);
    advance(0.5);
    panel->okayBtnCallback(nullptr);
    advance(3.0);  // past the end of the slide-in
    EXPECT_EQ(panel->getParent(), m);
    // For a panel whose background is centred, this shift takes it fully off the top. With a
    // height of 1000 and a background of 600 the shift is 800: the centre moves from 500 to 1300,
    // and the lower edge to 1000.
    EXPECT_GE(panel->getPositionY(), (height_ + panel->background->getContentSize().height) / 2);
}

// The menu already opens with a panel here, as the policy has not been accepted, so the two
// presses ask for a second and a third. Counting the children shows that the older ones really
// left the tree, which the menu's single pointer could not reveal.
TEST_F(ScreensTest, PrivacyButtonTwiceLeavesOnePanelAndMoreFunRemovesIt) {
    auto* m = show<MainMenuScene>(MainMenuScene::scene());
    m->ppxBtnCalled();
    m->ppxBtnCalled();
    int panels = 0;
    for (const auto& c : m->getChildren()) panels += dynamic_cast<VelkoPrivacyPolicyX*>(c.get()) != nullptr;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(m->privacyPolicyLayer->target, m);
    EXPECT_EQ(m->privacyPolicyLayer->callback, nullptr);
    m->buttonMoreFunCallBack();
    EXPECT_EQ(m->privacyPolicyLayer.get(), nullptr);
    EXPECT_EQ(count(analyticsEvents(), "Networking|Button|MoreFun"), 1u);
    EXPECT_NE(VelkoPrivacyPolicyX::policyText().find("PRIVACY POLICY:\nAs a designer of kids games"), std::string::npos);
}

TEST_F(ScreensTest, PrivacyPanelShowsThePolicyWithTheAddressesAndSizesItsTextByTheContentScale) {
    // Set before create(), because the font sizes are worked out while the panel is built. The
    // link keeps its fraction, 20 / 1.5 = 13.33, whereas the policy text comes out at a whole 13.
    Director::shared().setContentScaleFactor(1.5f);
    Ref<VelkoPrivacyPolicyX> panel = VelkoPrivacyPolicyX::create();
    ScrollView* scroll = childOf<ScrollView>(panel->background);
    ASSERT_NE(scroll, nullptr);
    Label* text = childOf<Label>(scroll->getContainer());
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->getFontSize(), 13);  // whole points
    EXPECT_EQ(text->getString(),
              "PRIVACY POLICY:\nAs a designer of kids games, we understand how important privacy is in this modern, "
              "digital world. You can read our privacy policy here: www.kippettogames.com/privacy.\n\n"
              "ADVERTISEMENT:\nThis app contains advertisements which may take you outside of our app.\n\n"
              "NEED HELP?\nContact us with any questions or comments: support@kippettogames.com");
    // The menu also holds items of other kinds, so the link is picked out by its type.
    MenuItemLabel* link = nullptr;
    for (const auto& c : childOf<Menu>(panel->background)->getChildren())
        if (auto* l = dynamic_cast<MenuItemLabel*>(c.get())) link = l;
    ASSERT_NE(link, nullptr);
    EXPECT_FLOAT_EQ(link->getLabel()->getFontSize(), 20 / 1.5f);
    link->activate();
    EXPECT_EQ(hostCalls("openURL"), (std::vector<std::string>{"https://www.kippettogames.com/privacy"}));
    EXPECT_TRUE(analyticsEvents().empty());
}

// Covers repeated input at both ends: a second Back press must not stack another dialog, and a
// second press on No in the same frame must do no harm. Afterwards the dialog is gone, the menu
// buttons work again and the director has not been ended.
TEST_F(ScreensTest, BackKeyOpensTheExitDialogWhoseNoButtonCallsBackOnce) {
    SettingsStore::shared().setBoolForKey("VelkoPrivacyPolicy", true);
    auto* m = show<MainMenuScene>(MainMenuScene::scene());
    advance(1.0);
    Director::shared().getKeypadDispatcher().dispatchKey(KeypadDispatcher::Back);
    Menu* buttons = GameManager::sharedGameManager()->mainMenuButtons.get();
    EXPECT_FALSE(buttons->isEnabled());
    // The dialog hangs on the menu's background node, not on the layer itself, so that is where it
    // is searched for.
    ExitDialog* dialog = childOf<ExitDialog>(m->background);
    ASSERT_NE(dialog, nullptr);
    Director::shared().getKeypadDispatcher().dispatchKey(KeypadDispatcher::Back);  // pressed again
    size_t dialogs = 0;
    for (const auto& c : m->background->getChildren()) dialogs += dynamic_cast<ExitDialog*>(c.get()) != nullptr;
    EXPECT_EQ(dialogs, 1u);
    advance(0.8);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1);
    dialog->closeDialog(nullptr);
    dialog->closeDialog(nullptr);  // a second press while it shrinks
    advance(0.3);
    EXPECT_TRUE(buttons->isEnabled());
    EXPECT_EQ(childOf<ExitDialog>(m->background), nullptr);
    EXPECT_FALSE(Director::shared().isEnded());
}

TEST_F(ScreensTest, BoardShowsFortyThreeDaysInTheStripAndTheLastOutsideWithTicksOnUnlocked) {
    SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_UnlockIndex", "3");
    // Flushed before newProcess() reloads the store, so that the index is part of the data read
    // back.
    SettingsStore::shared().flush();
    newProcess();
    Ref<DailyBonusBoard> board = DailyBonusBoard::create();
    ScrollView* strip = childOf<ScrollView>(board->background);
    ASSERT_NE(strip, nullptr);
    std::vector<std::string> days;
    int ticks = 0;
    // Collects the day labels and ticks of one box. Labels are tested first, so a label can't be
    // mistaken for a tick whatever its z-order.
    auto readBox = [&](Node* box) {
        for (const auto& c : box->getChildren()) {
            if (auto* l = dynamic_cast<Label*>(c.get())) days.push_back(l->getString());
            else if (c->getZOrder() == 1) ++ticks;  // the tick sits above the picture
        }
    };
    for (const auto& box : strip->getContainer()->getChildren()) readBox(box);
    ASSERT_EQ(days.size(), 43u);
    EXPECT_EQ(days.front(), "Day1");
    EXPECT_EQ(days.back(), "Day43");
    EXPECT_EQ(ticks, 4);  // Day1-3 and "girlThree", never locked
    days.clear();
    Node* last = nullptr;
    // The last day's box has no name to look up, so it is recognised by its shape: a sprite
    // directly on the background, not the strip, with at least two children. If several fit, the
    // last one in child order wins.
    for (const auto& c : board->background->getChildren())
        if (dynamic_cast<Sprite*>(c.get()) && !dynamic_cast<ScrollView*>(c.get()) && c->getChildrenCount() >= 2) last = c;
    ASSERT_NE(last, nullptr);
    readBox(last);
    EXPECT_EQ(days, (std::vector<std::string>{"Day44"}));
    // The list counts from zero, so index 43 is Day44.
    auto* veil = DailyBonus::dailyLoginBouns()->getBonusItemsList()->at<BaseItem>(43);
    EXPECT_EQ(std::string(veil->name->getCString()), "Veils_7");
}

TEST_F(ScreensTest, BaseArrowsWithoutAnOverrideShowTheAssertBox) {
    // Drops messages gathered earlier, so that the count of one below refers to this press alone.
    clearShownMessages();
    auto* s = show<CharacterSelectionScene>(CharacterSelectionScene::scene());
    s->nextBtnPressed();
    ASSERT_EQ(shownMessages().size(), 1u);
    EXPECT_EQ(shownMessages()[0].title, "Assert error");
    // The comparison stops before the line number, so moving code around in the base scene does
    // not break it.
    EXPECT_EQ(shownMessages()[0].message.rfind("Classes/BaseScene function:nextBtnPressed line:", 0), 0u);
}

// Sends real taps instead of calling handlers, because the point is which node receives the touch.
// The same tap on Play is made twice, with the panel up and after it has gone; the second one
// proves that the position was right and that the panel was what blocked the first.
TEST_F(ScreensTest, ATapOnThePrivacyPanelNeverReachesTheButtonsBelow) {
    auto* m = show<MainMenuScene>(MainMenuScene::scene());
    ASSERT_NE(m->privacyPolicyLayer.get(), nullptr);
    advance(3.1);  // slid in
    ASSERT_NE(m->playButton.get(), nullptr);
    host::HostRegistry::shared().clearCalls();
    tapNode(m->playButton);  // Play lies under the panel's text
    // Leaves time for a scene change to happen, so the check that the menu is still running means
    // something.
    advance(1.0);
    EXPECT_EQ(count(analyticsEvents(), "Game_Play|Button|Play"), 0u);
    EXPECT_EQ(runningLayer<MainMenuScene>(), m);
    tapNode(m->privacyPolicyLayer->acceptButton);  // the panel's own button still works
    EXPECT_TRUE(SettingsStore::shared().getBoolForKey("VelkoPrivacyPolicy"));
    advance(1.6);  // gone upwards
    tapNode(m->playButton);
    EXPECT_EQ(count(analyticsEvents(), "Game_Play|Button|Play"), 1u);
}

TEST_F(ScreensTest, SparklesAtAPointLastAndANewBurstThereReplacesTheOldOne) {
    auto* s = show<CharacterSelectionScene>(CharacterSelectionScene::scene());
    // Finds particle systems that are direct children of the background at exactly this point. The
    // float comparison is exact, which works because the same Point is passed to
    // addShimmerParticle and to the search.
    auto sparklesAt = [&](const Point& p) {
        std::vector<ParticleSystem*> found;
        for (const auto& c : s->background->getChildren()) {
            auto* ps = dynamic_cast<ParticleSystem*>(c.get());
            if (ps && ps->getPosition().x == p.x && ps->getPosition().y == p.y) found.push_back(ps);
        }
        return found;
    };
    const Point a(100, 100), b(300, 120);
    s->addShimmerParticle(a);
    ASSERT_EQ(sparklesAt(a).size(), 1u);
    EXPECT_FLOAT_EQ(sparklesAt(a)[0]->getScale(), 0.5f);
    advance(30.0);  // still there, still sparkling
    ASSERT_EQ(sparklesAt(a).size(), 1u);
    EXPECT_TRUE(sparklesAt(a)[0]->isActive());
    EXPECT_GT(sparklesAt(a)[0]->getParticleCount(), 0u);

    ParticleSystem* first = sparklesAt(a)[0];
    // Five bursts at one point must leave a single system there, while the burst at b must not
    // disturb it. The short advance lets the replaced ones go before the count.
    for (int i = 0; i < 5; ++i) s->addShimmerParticle(a);  // the same point again and again
    s->addShimmerParticle(b);
    advance(0.1);
    ASSERT_EQ(sparklesAt(a).size(), 1u);
    EXPECT_NE(sparklesAt(a)[0], first);
    EXPECT_EQ(sparklesAt(b).size(), 1u);
    // The button's own sparkles are children of the button, not of the background, so replacing
    // bursts by position must leave them in place.
    size_t onButton = 0;
    for (const auto& c : s->girlOneButton->getChildren()) onButton += dynamic_cast<ParticleSystem*>(c.get()) != nullptr;
    EXPECT_EQ(onButton, 1u);  // sparkles on a node are not touched
}

}  // namespace
