#include "MakeupScene.h"

#include "engine/Director.h"
#include "engine/Transitions.h"

#include "Character.h"
#include "DressupScene.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "SoundManager.h"

using namespace lb;

MakeupScene* MakeupScene::create() {
    auto* s = new MakeupScene();
    return autoreleased(s, s->init());
}

Scene* MakeupScene::scene() {
    Scene* s = Scene::create();
    if (MakeupScene* layer = create()) s->addChild(layer);
    return s;
}

bool MakeupScene::init() {
    if (!initLayer()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Makeup Screen");
    setContent();
    addBaseButtons();
    setNavButtons(true);
    return true;
}

void MakeupScene::setContent() {
    setBackground("3_MakeupScene/bg.png");
    Character* c = GameManager::sharedGameManager()->player->selectedCharacter;
    girl = c ? Sprite::create(c->getCharacterMakeUpImage()->getString()) : nullptr;
    if (girl) {
        girl->setPosition(Point(0.6f * backgroundSize.width, 0.4f * backgroundSize.height));
        background->addChild(girl);
    }
}

void MakeupScene::nextBtnPressed() {
    SoundManager::sharedSoundManager()->nextButton();
    Director::shared().replaceScene(TransitionFade::create(0.5f, DressupScene::scene(), Color3B(255, 255, 255)));
}
