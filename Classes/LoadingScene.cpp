#include "LoadingScene.h"

#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Transitions.h"

#include "CrossPromoX.h"
#include "FileOperation.h"
#include "GameCenter.h"
#include "GameManager.h"
#include "VelkoAdServiceX.h"

using namespace lb;

LoadingScene* LoadingScene::create(BaseScene* next) {
    auto* s = new LoadingScene();
    return autoreleased(s, s->initWithNext(next));
}

const char* LoadingScene::splashPicture() {
    GameManager* gm = GameManager::sharedGameManager();
    bool landscape = gm->crossPromoOrientation == 2;
    return gm->crossPromoBrand == 1
               ? (landscape ? "CrossPromoX/splash-velkoapps-landscape.png" : "CrossPromoX/splash-velkoapps-portrait.png")
               : (landscape ? "CrossPromoX/splash-kippetto-landscape.png" : "CrossPromoX/splash-kippetto-portrait.png");
}

bool LoadingScene::initWithNext(BaseScene* next) {
    if (!BaseScene::init()) return false;
    nextScene = next;
    GameManager::sharedGameManager()->showIconsBanner = false;
    setBackground(splashPicture());
    backgroundSize = background->getContentSize();
    setContents();
    // Whatever the server does, the saved answer may be needed as the splash leaves: it is read
    // and parsed meanwhile, away from the frames.
    FileOperation::readAhead();
    return true;
}

LoadingScene::~LoadingScene() {
    CrossPromoX* cpx = CrossPromoX::sharedCrossPromoX();
    if (cpx->loadingScene == this) cpx->CPX_releaseLoading();
}

void LoadingScene::after(float seconds, void (LoadingScene::*step)()) {
    runAction(Sequence::create({FadeTo::create(seconds, 255), CallFunc::create(this, step)}));
}

void LoadingScene::setLoadingSprite() {
    Sprite* spinner = Sprite::create("CrossPromoX/loading_circle.png");
    if (!spinner) return;
    spinner->setPosition(Point(0.5f * backgroundSize.width, 0.225f * backgroundSize.height));
    spinner->setScale(0.45f);
    background->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
}

void LoadingScene::setContents() {
    setLoadingSprite();
    if (VelkoAdServiceX::sharedVelkoAdServiceX()->VAS_checkNetworkAvailability()) {
        after(2, &LoadingScene::onSignedInResponse);
        after(8, &LoadingScene::moveWithoutLoadComplete);
    } else {
        after(3, &LoadingScene::moveWithoutLoadComplete);
    }
    // Whatever the sign-in and the server do, the child is never left on the splash.
    after(kLongestWaitSeconds, &LoadingScene::moveToNextScene);
}

void LoadingScene::onSignedInResponse() {
    if (CrossPromoX::sharedCrossPromoX()->signedInResponded) GameManager::sharedGameManager()->initiateVelkoGRPSDK();
}

void LoadingScene::moveWithoutLoadComplete() {
    GameManager* gm = GameManager::sharedGameManager();
    if (!gm->serverStartPending) return;  // the server's answer, which always comes, moves on
    if (GameCenter::isSignedIn()) {
        // Signed in, but the request never started: start it now, as the sign-in check does,
        // and let its answer move the screen on.
        CrossPromoX::sharedCrossPromoX()->CPX_onSignedInResponse();
        gm->initiateVelkoGRPSDK();
        return;
    }
    gm->initiateVelkoGRPSDK();
    moveToNextScene();
}

void LoadingScene::moveToNextScene() {
    // The server's answer may still come during the fade, after a fall-back has moved on, or
    // after the longest wait: the splash leaves once, for one play-game scene.
    if (movedOn_) return;
    movedOn_ = true;
    Scene* next = CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameSceneFromServer(nextScene);
    Director::shared().replaceScene(TransitionFade::create(0.5f, next, Color3B(255, 255, 255)));
}
