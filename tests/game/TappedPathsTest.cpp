// Paths a child takes by tapping what is on the screen (window pixels, as the host sends them):
// the settings drop-down's home and replay, the exit dialog's yes, the daily-bonus board's close.

#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/KeypadDispatcher.h"
#include "engine/MenuItemImage.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Transitions.h"
#include "support/SceneFixture.h"

#include "CharacterSelectionScene.h"
#include "DailyBonus.h"
#include "DailyBonusBoard.h"
#include "ExitDialog.h"
#include "MainMenuScene.h"
#include "SoundManager.h"

using namespace lb;

namespace {

// Starts a scene, lets its entrance animation run with advance, and taps buttons at their place in
// the window. Most buttons are found by their picture through itemShowing, so a test depends on
// the art file and not on a member name. The outcome is read from the running scene, the node
// tree, the recorded analytics events and the Director's ended state. The daily bonus state
// outlives a single test, so it is reset on both sides of each one.
class TappedPathsTest : public lbtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SettingsStore::shared().setBoolForKey("VelkoPrivacyPolicy", true);  // no panel in the way
        DailyBonus::resetForTesting();
    }
    void TearDown() override {
        DailyBonus::resetForTesting();
        SceneFixture::TearDown();
    }
    // The shown, enabled menu item under `root` whose picture is the file `picture`.
    static MenuItem* itemShowing(Node* root, const std::string& picture) {
        // The walk is depth first and a node is tried before its children, so the first match in
        // child order wins. An item that fails the test does not end the search: its children are
        // still looked at.
        if (auto* item = dynamic_cast<MenuItemSprite*>(root)) {
            auto* sprite = dynamic_cast<Sprite*>(item->getNormalImage());
            const std::string path = sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
            // The length test has to come first: with a path shorter than the picture name the
            // unsigned subtraction would wrap round and compare would throw. An item without a
            // sprite or texture has an empty path and drops out here too.
            if (item->isVisible() && path.size() >= picture.size() &&
                path.compare(path.size() - picture.size(), picture.size(), picture) == 0)
                return item;
        }
        for (const auto& c : root->getChildren())
            if (MenuItem* found = itemShowing(c.get(), picture)) return found;
        return nullptr;
    }
};

TEST_F(TappedPathsTest, TheDropDownsHomeAndReplayLeadThroughAWhiteFade) {
    struct Case {
        const char* button;
        std::string event;
        bool toMainMenu;
    } const cases[] = {
        {"Game UI/Home.png", "GamePlay|Button|Play", true},
        {"Game UI/Replay.png", "GamePlay|Button|Replay", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case starts its own scene, because the first one ends in the main menu.
        auto* s = start<CharacterSelectionScene>(&CharacterSelectionScene::scene);
        ASSERT_NE(s, nullptr);
        advance(2.5);  // the girls have come in
        EXPECT_EQ(itemShowing(s, c.button), nullptr) << "hidden until the drop-down opens";
        tapNode(s->settingsButton);
        advance(0.5);
        MenuItem* button = itemShowing(s, c.button);
        ASSERT_NE(button, nullptr);
        // Empties the recorder so that the event list below, compared as a whole, holds only what
        // this tap sends.
        host::HostRegistry::shared().clearCalls();
        tapNode(button);
        frame();
        auto* fade = dynamic_cast<TransitionFade*>(Director::shared().getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
        EXPECT_EQ(fade->getFadeColor(), Color3B(255, 255, 255));
        EXPECT_EQ(analyticsEvents(), (std::vector<std::string>{c.event}));
        // The fade lasts 0.5 s, so after 0.6 s the target scene itself is running and no longer
        // the transition.
        advance(0.6);
        EXPECT_EQ(running<MainMenuScene>() != nullptr, c.toMainMenu);
        EXPECT_EQ(running<CharacterSelectionScene>() != nullptr, !c.toMainMenu);
    }
}

TEST_F(TappedPathsTest, TheExitDialogsYesShrinksTheBoxAndEndsTheProgram) {
    auto* m = start<MainMenuScene>(&MainMenuScene::scene);
    ASSERT_NE(m, nullptr);
    advance(1.0);
    ASSERT_TRUE(Director::shared().getKeypadDispatcher().dispatchKey(KeypadDispatcher::Back));
    ExitDialog* dialog = childOf<ExitDialog>(m->background);
    ASSERT_NE(dialog, nullptr);
    advance(0.8);  // grown in
    MenuItem* yes = itemShowing(dialog, "Popup/yes.png");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(AudioEngine::shared().isBackgroundMusicPlaying());
    tapNode(yes);
    advance(0.1);
    // The program must not end on the tap itself: at 0.1 s the box is still getting smaller, and
    // by 0.4 s in total the end has been reached.
    EXPECT_FALSE(Director::shared().isEnded());  // still shrinking
    EXPECT_LT(dialog->getScale(), 1.0f);
    advance(0.3);
    EXPECT_TRUE(Director::shared().isEnded());
    EXPECT_FALSE(AudioEngine::shared().isBackgroundMusicPlaying());  // paused on the way out
}

TEST_F(TappedPathsTest, TheBoardsCrossClosesItAndTheMenuButtonsComeBack) {
    auto* m = start<MainMenuScene>(&MainMenuScene::scene);
    ASSERT_NE(m, nullptr);
    advance(1.5);  // the buttons have grown in
    Menu* buttons = GameManager::sharedGameManager()->mainMenuButtons.get();
    ASSERT_TRUE(buttons->isEnabled());
    tapNode(m->dailyBonusButton);
    frame();
    // The board may hang on the layer or on its background, so both are tried.
    DailyBonusBoard* board = childOf<DailyBonusBoard>(m);
    if (!board) board = childOf<DailyBonusBoard>(m->background);
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(buttons->isEnabled());
    advance(1.0);  // grown in
    tapNode(m->playButton);  // the menu is off while the board is up
    frame();
    // The same layer pointer shows that the tap on play started no new scene.
    EXPECT_EQ(runningLayer<MainMenuScene>(), m);
    MenuItem* cross = itemShowing(board, "DailyBonus/StatusBoard/cross.png");
    ASSERT_NE(cross, nullptr);
    // Closing takes the board off its parent, which may drop the last reference; this one keeps it
    // alive for the getParent() check.
    Ref<DailyBonusBoard> held(board);
    tapNode(cross);
    advance(0.4);
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_TRUE(buttons->isEnabled());
    tapNode(m->playButton);  // and the menu answers again
    frame();
    EXPECT_EQ(runningLayer<MainMenuScene>(), nullptr);
}

}  // namespace
