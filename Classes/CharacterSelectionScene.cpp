/*
 * Shows three girl buttons, marks locked girls and leads from a tap to the soap scene or the
 * daily-bonus message. `init` builds the buttons in `setContent`, then `animateButtons` makes them
 * grow into view. A tap runs the girl's callback, which records the choice through `select` and
 * then checks the lock where there is one. Button order and the order of `characterData` must
 * agree, because girls are addressed by the fixed indexes 0, 1 and 2.
 */
#include "CharacterSelectionScene.h"

#include <cstring>

#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Menu.h"
#include "engine/Transitions.h"

#include "ActionHandler.h"
#include "Character.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "SoapScene.h"
#include "SoundManager.h"
#include "VelkoAdServiceX.h"

using namespace lb;

namespace {
Character* girl(size_t index) {
    return GameManager::sharedGameManager()->characterData->at<Character>(index);
}
}  // namespace

CharacterSelectionScene* CharacterSelectionScene::create() {
    auto* s = new CharacterSelectionScene();
    return autoreleased(s, s->init());
}

// If the layer cannot be created, the caller still gets a scene, only an empty one.
Scene* CharacterSelectionScene::scene() {
    Scene* s = Scene::create();
    if (CharacterSelectionScene* layer = create()) s->addChild(layer);
    return s;
}

bool CharacterSelectionScene::init() {
    if (!initLayer()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Character Selection");
    GameManager::sharedGameManager()->showIconsBanner = true;
    SoundManager::sharedSoundManager()->stopMusic();
    SoundManager::sharedSoundManager()->playBGMGamePlay();
    // Has to run before `animateButtons`, which works on the three buttons created here.
    setContent();
    animateButtons();
    addBaseButtons();
    const Point at(0.2f * backgroundSize.width, 0.75f * backgroundSize.height);
    // The base buttons all go to one shared spot; those this scene does not have are null and are
    // skipped.
    for (MenuItem* b : {static_cast<MenuItem*>(settingsButton.get()), static_cast<MenuItem*>(homeButton.get()),
                        static_cast<MenuItem*>(soundButton.get()), static_cast<MenuItem*>(replayButton.get()),
                        static_cast<MenuItem*>(cameraButton.get())}) {
        if (b) b->setPosition(at);
    }
    // The fade doubles as a one-second delay: the sequence calls `AdsDelayCallback` only once it
    // has ended.
    runAction(Sequence::create({FadeTo::create(1.0f, 255), CallFunc::create(this, &CharacterSelectionScene::AdsDelayCallback)}));
    return true;
}

void CharacterSelectionScene::setContent() {
    setBackground("1_ModeSelectionScene/background_mode.png");
    const float W = backgroundSize.width, H = backgroundSize.height;
    struct GirlButton {
        Ref<MenuItemImage>* button;
        const char* path;
        void (CharacterSelectionScene::*handler)(Object*);
        Point at;
    } buttons[] = {
        {&girlOneButton, "1_ModeSelectionScene/girlOne.png", &CharacterSelectionScene::girlOneClicked, Point(0.68f * W, 0.65f * H)},
        {&girlTwoButton, "1_ModeSelectionScene/girlTwo.png", &CharacterSelectionScene::girlTwoClicked, Point(0.68f * W, 0.23f * H)},
        {&girlThreeButton, "1_ModeSelectionScene/girlThree.png", &CharacterSelectionScene::girlThreeClicked, Point(0.34f * W, 0.44f * H)},
    };
    for (GirlButton& s : buttons) {
        *s.button = MenuItemImage::create(s.path, s.path, this, s.handler);
        // A button whose creation gave null is left out here, and `animateButtons` skips it in the
        // same way.
        if (!*s.button) continue;
        (*s.button)->setPosition(s.at);
        (*s.button)->setScale(0);
    }
    Menu* menu = Menu::create({girlOneButton.get(), girlTwoButton.get(), girlThreeButton.get()});
    menu->setPosition(Point(0, 0));
    background->addChild(menu);

    Array* girls = GameManager::sharedGameManager()->characterData;
    for (size_t i = 0; i < girls->count(); ++i) {
        if (!girls->at<Character>(i)->locked) continue;
        // Index 0 has no lock picture, matching `girlOneCallback`, which checks no lock; indexes
        // above 2 have no button.
        MenuItemImage* button = i == 1 ? girlTwoButton.get() : i == 2 ? girlThreeButton.get() : nullptr;
        if (!button) continue;
        if (Sprite* lock = Sprite::create("Game UI/lock.png")) {
            Size bs = button->getContentSize();
            // Placed relative to the button: on one of 200 by 100 the lock sits at (160, 20). As a
            // child of the button it grows and turns along with it.
            lock->setPosition(Point(0.8f * bs.width, 0.2f * bs.height));
            lock->setScale(1);
            button->addChild(lock);
        }
    }
}

void CharacterSelectionScene::animateButtons() {
    struct Wobble {
        MenuItemImage* button;
        float duration;
    } wobbles[] = {{girlOneButton, 1.0f}, {girlTwoButton, 1.5f}, {girlThreeButton, 1.0f}};
    for (const Wobble& w : wobbles) {
        if (!w.button) continue;
        // Buttons start at scale 0, so without this action they would stay invisible. Growth and
        // rotation are started separately to run at the same time; in a sequence the rotation
        // would wait two seconds.
        w.button->runAction(Ease::sineInOut(ScaleTo::create(2.0f, 1)));
        w.button->runAction(ActionHandler::getRepeatingRotateAction(w.duration, 5));
    }
    addShimmerParticle(girlTwoButton.get());
    addShimmerParticle(girlOneButton.get());
    addShimmerParticle(girlThreeButton.get());
}

// The callbacks call this before they look at the lock, so a tap on a locked girl is also reported
// and stored as the player's selection. `index` must exist in `characterData`.
void CharacterSelectionScene::select(size_t index, const char* label) {
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Selection", label);
    GameManager::sharedGameManager()->player->selectedCharacter = girl(index);
}

void CharacterSelectionScene::girlOneCallback() {
    select(0, "GirlOne");
    sceneTransition();
}

void CharacterSelectionScene::girlTwoCallback() {
    select(1, "GirlTwo");
    if (girl(1)->locked) showPlayDailyBonusMessage();
    else sceneTransition();
}

void CharacterSelectionScene::girlThreeCallback() {
    select(2, "GirlThree");
    Character* three = girl(2);
    // The lock applies only if the record at index 2 is named exactly "girlThree"; with another
    // name, or none, the tap goes on to the next scene. The null check has to precede the
    // comparison.
    bool named = three->name && std::strcmp(three->name->getCString(), "girlThree") == 0;
    if (named && three->locked) showPlayDailyBonusMessage();
    else sceneTransition();
}

void CharacterSelectionScene::sceneTransition() {
    SoundManager::sharedSoundManager()->click();
    Director::shared().replaceScene(TransitionFade::create(0.5f, SoapScene::scene(), Color3B(255, 255, 255)));
}

void CharacterSelectionScene::AdsDelayCallback() {
    VelkoAdServiceX::sharedVelkoAdServiceX()->VAS_ShowInterstitial("game_start");
}
