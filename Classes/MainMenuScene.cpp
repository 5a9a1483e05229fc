/*
 * Builds the home menu and runs its start-up steps: music, buttons, the daily reward check, the
 * privacy panel and, once a fade ends, the automatic rating offer. Button taps arrive through the
 * handlers given to each item and lead to another scene, a popup or an outside service. The menu
 * itself is kept in GameManager, where disableTouches() and enableTouches() find it, so a popup
 * that switches it off is also handed the callback that switches it on. One privacy panel at a
 * time is held in privacyPolicyLayer, and the old one is removed before another is made.
 */
#include "MainMenuScene.h"

#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Menu.h"
#include "engine/SettingsStore.h"
#include "engine/Transitions.h"

#include "ActionHandler.h"
#include "CharacterSelectionScene.h"
#include "DailyBonus.h"
#include "DailyBonusBoard.h"
#include "DailyBonusMessage.h"
#include "ExitDialog.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "RateX.h"
#include "SoundManager.h"
#include "VelkoAdServiceX.h"
#include "VelkoNotificationsX.h"

using namespace lb;

MainMenuScene* MainMenuScene::create() {
    auto* m = new MainMenuScene();
    return autoreleased(m, m->init());
}

// The scene is returned even when the layer could not be made, so callers then get an empty scene
// rather than null.
Scene* MainMenuScene::scene() {
    Scene* s = Scene::create();
    if (MainMenuScene* layer = create()) s->addChild(layer);
    return s;
}

bool MainMenuScene::init() {
    if (!initLayer()) return false;
    GameManager::sharedGameManager()->showIconsBanner = false;
    setKeypadEnabled(true);
    GoogleAnalyticsX::GA_sendScreenMeasurement("Home Screen");
    SoundManager::sharedSoundManager()->stopMusic();
    SoundManager::sharedSoundManager()->playBGMenu();
    // Has to precede the reward check: this stores the menu that disableTouches() switches off.
    setContent();

    // With a reward, the reminder waits until showReward() runs. Without one, it is scheduled
    // here, and only if checkAfterFisrtSession() returns false.
    std::string reward = DailyBonus::dailyLoginBouns()->checkDailyBonus();
    if (!reward.empty()) {
        disableTouches();
        // The reward is told once it is kept (a few milliseconds): a game ended before that
        // finds it again at the next start, never lost.
        WeakRef<MainMenuScene> self(this);
        // The callback may run after the menu is gone. It holds the menu weakly, so it then does
        // nothing, and it carries its own copy of the reward text.
        SettingsStore::shared().whenSaved([self, reward] {
            if (MainMenuScene* menu = self.get()) menu->showReward(reward);
        });
    } else if (!GameManager::sharedGameManager()->checkAfterFisrtSession()) {
        scheduleReminder();
    }
    showPrivacyPolicy();
    // The fade also acts as the delay: AdsDelayCallback() runs only after its 1.5 s are over.
    runAction(Sequence::create({FadeTo::create(1.5f, 255), CallFunc::create(this, &MainMenuScene::AdsDelayCallback)}));
    return true;
}

void MainMenuScene::showReward(const std::string& reward) {
    scheduleReminder();
    Size win = Director::shared().getWinSize();
    // enableTouches goes along as the callback because init() switched the menu off before the
    // save.
    DailyBonusMessage* message = DailyBonusMessage::create(this, reward, &MainMenuScene::enableTouches);
    message->setIgnoreAnchorPointForPosition(false);
    message->setPosition(Point(win.width / 2, win.height / 2));
    // 103 lies above the 80 of the privacy panel, which init() may already have put up.
    addChild(message, 103);
}

void MainMenuScene::scheduleReminder() {
    VelkoNotificationsX::VN_setupLocalNotifications("Lacebloom Bride Girl", "Collect your daily bonus NOW!", 86460);
}

// A null button is skipped, so a failed picture costs one button and not the menu. Without
// growFromNothing the scale is not reset, and the action starts from whatever scale the button
// has.
void MainMenuScene::showButton(MenuItemImage* button, const Point& at, bool growFromNothing) {
    if (!button) return;
    button->setPosition(at);
    if (growFromNothing) {
        button->setScale(0);
        button->runAction(Ease::sineInOut(ScaleTo::create(1.0f, 1)));
    } else {
        button->runAction(Ease::backOut(ScaleTo::create(1.0f, 1)));
    }
    addShimmerParticle(button);
    button->runAction(ActionHandler::getRepeatingScaleAction(1, 1, 0.9f));
}

// Positions are fractions of the background, whose child the menu is: on a background 1000 wide,
// Play sits at x = 650.
void MainMenuScene::setContent() {
    setBackground("0_MainMenuScene/background.png");
    const float W = backgroundSize.width, H = backgroundSize.height;

    playButton = MenuItemImage::create("0_MainMenuScene/play.png", "0_MainMenuScene/play.png", this,
                                       &MainMenuScene::playClicked);
    if (playButton) {
        playButton->setPosition(Point(0.65f * W, 0.5f * H));
        addShimmerParticle(playButton);
        playButton->runAction(ActionHandler::getRepeatingScaleAction(0.7f, 0.9f, 1));
    }
    dailyBonusButton = MenuItemImage::create("0_MainMenuScene/button_dailybonus.png",
                                             "0_MainMenuScene/button_dailybonus.png", this,
                                             &MainMenuScene::dailyBonusClicked);
    showButton(dailyBonusButton, Point(0.55f * W, 0.35f * H), true);
    rateUsButton = MenuItemImage::create("0_MainMenuScene/button_rateus.png", "0_MainMenuScene/button_rateus.png",
                                         this, &MainMenuScene::rateUsClicked);
    showButton(rateUsButton, Point(0.78f * W, 0.35f * H), true);
    // This path carries its own "Images/" prefix; the resource lookup finds it either way.
    moreFunButton = MenuItemImage::create("Images/0_MainMenuScene/more_fun.png", "Images/0_MainMenuScene/more_fun.png",
                                          this, &MainMenuScene::moreFunClicked);
    if (moreFunButton) {
        // Lines up under Play, one button height below Rate Us, with fixed fractions when either
        // is absent. With H = 1000 and a Rate Us picture 120 high, y = 350 - 120 = 230; without
        // Rate Us it is 200.
        float x = playButton ? playButton->getPositionX() : 0.65f * W;
        float y = rateUsButton ? rateUsButton->getPositionY() - rateUsButton->getContentSize().height : 0.2f * H;
        showButton(moreFunButton, Point(x, y), false);
    }
    auto* ppx = MenuItemImage::create("VelkoParentalControls/ppx_showBtn.png", "VelkoParentalControls/ppx_showBtn.png",
                                      this, &MainMenuScene::ppxClicked);
    if (ppx) {
        ppx->setPosition(Point(0.94f * ppx->getContentSize().width, 0.04f * H));
        ppx->setScale(0.7f);
    }
    Menu* menu = Menu::create({playButton.get(), dailyBonusButton.get(), rateUsButton.get(), moreFunButton.get(), ppx});
    menu->setPosition(Point(0, 0));
    background->addChild(menu);
    // enableTouches() and disableTouches() work on this stored menu, and both do nothing while it
    // is null.
    GameManager::sharedGameManager()->mainMenuButtons = menu;
}

void MainMenuScene::buttonPlayCallbacks() {
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Button", "Play");
    SoundManager::sharedSoundManager()->click();
    Director::shared().replaceScene(TransitionZoomFlipAngular::create(0.7f, CharacterSelectionScene::scene()));
}

void MainMenuScene::buttonDailyBonusCallBack() {
    SoundManager::sharedSoundManager()->click();
    GoogleAnalyticsX::GA_sendEvent("Daily Bonus", "Button", "DB_button");
    // The board receives enableTouches below as the way to undo this.
    disableTouches();
    Size win = Director::shared().getWinSize();
    DailyBonusBoard* board = DailyBonusBoard::create(this, &MainMenuScene::enableTouches);
    board->setIgnoreAnchorPointForPosition(false);
    board->setPosition(Point(win.width / 2, win.height / 2));
    board->setScale(0.5f);
    addChild(board, 3);
    board->runAction(Ease::elasticOut(ScaleTo::create(0.75f, 1), 0.5f));
}

// Does nothing without a panel. Dropping the reference after the removal makes a second call
// return at once.
void MainMenuScene::removePrivacyPolicyLayer() {
    if (!privacyPolicyLayer) return;
    privacyPolicyLayer->removeFromParentAndCleanup(true);
    privacyPolicyLayer.reset();
}

void MainMenuScene::buttonRateUsCallBack() {
    removePrivacyPolicyLayer();
    RateX::rateApp("");
}

void MainMenuScene::buttonMoreFunCallBack() {
    GoogleAnalyticsX::GA_sendEvent("Networking", "Button", "MoreFun");
    removePrivacyPolicyLayer();
    VelkoAdServiceX::sharedVelkoAdServiceX()->VAS_CB_ShowMoreApps();
}

// Serves both the button and the first-use check. Any earlier panel goes first, so repeated taps
// never stack two.
void MainMenuScene::ppxBtnCalled() {
    removePrivacyPolicyLayer();
    privacyPolicyLayer = VelkoPrivacyPolicyX::createWith(this, nullptr);
    if (privacyPolicyLayer) addChild(privacyPolicyLayer, 80);
}

// The flag defaults to false, so the panel comes up with each new menu until true has been stored.
// This class only reads it.
void MainMenuScene::showPrivacyPolicy() {
    if (!SettingsStore::shared().getBoolForKey("VelkoPrivacyPolicy", false)) ppxBtnCalled();
}

// Takes the privacy panel down before the rating request, just as the Rate Us button does.
void MainMenuScene::AdsDelayCallback() {
    if (!GameManager::sharedGameManager()->launchRateUsAutoPopUp()) return;
    GoogleAnalyticsX::GA_sendEvent("Viral", "Auto", "Rate Us");
    removePrivacyPolicyLayer();
    RateX::rateApp("");
}

// The sender is ignored; the parameter lets the method serve as a popup callback as well as a
// plain call.
void MainMenuScene::enableTouches(Object*) {
    if (Menu* menu = GameManager::sharedGameManager()->mainMenuButtons.get()) menu->setEnabled(true);
}

void MainMenuScene::disableTouches() {
    if (Menu* menu = GameManager::sharedGameManager()->mainMenuButtons.get()) menu->setEnabled(false);
}

void MainMenuScene::keyBackClicked() {
    // One question at a time: another press while the dialog is up would stack a second one.
    if (ExitDialog* open = exitDialog.get(); open && open->getParent()) return;
    disableTouches();
    ExitDialog* dialog = ExitDialog::create(this, "", &MainMenuScene::quitGame);
    if (!dialog) return;
    exitDialog = dialog;
    // A child of the background, so it is centred by backgroundSize, unlike the reward message and
    // the bonus board, which belong to the layer and use the window size.
    background->addChild(dialog);
    dialog->setIgnoreAnchorPointForPosition(false);
    dialog->setPosition(Point(0.5f * backgroundSize.width, 0.5f * backgroundSize.height));
    dialog->setScale(0);
    dialog->runAction(Ease::backInOut(ScaleTo::create(0.75f, 1)));
}

// Handed to the exit dialog as its callback; the only effect here is to switch the menu back on.
void MainMenuScene::quitGame(Object*) { enableTouches(); }
