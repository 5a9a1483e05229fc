#include "DressupScene.h"

#include "Character.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "SoundManager.h"

using namespace lb;

DressupScene* DressupScene::create() {
    auto* s = new DressupScene();
    return autoreleased(s, s->init());
}

Scene* DressupScene::scene() {
    Scene* s = Scene::create();
    if (DressupScene* layer = create()) s->addChild(layer);
    return s;
}

bool DressupScene::init() {
    if (!initLayer()) return false;
    SoundManager::sharedSoundManager()->stopMusic();
    SoundManager::sharedSoundManager()->playBGMend();
    setContent();
    addBaseButtons();
    return true;
}

void DressupScene::setContent() {
    setBackground("4_Dressup scene/BG.png");
    Character* c = GameManager::sharedGameManager()->player->selectedCharacter;
    girl = c ? Sprite::create(c->getCharacterDressUpImage()->getString()) : nullptr;
    if (girl) {
        girl->setPosition(Point(0.5f * backgroundSize.width, 0.5f * backgroundSize.height));
        background->addChild(girl);
    }
}
