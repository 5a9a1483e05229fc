#include "AppDelegate.h"

#include <iterator>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"

#include "BaseItem.h"
#include "BuildConfig.h"
#include "CrossPromoX.h"
#include "DailyBonus.h"
#include "DailyBonusBoard.h"
#include "DailyBonusMessage.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "LoadingScene.h"
#include "MainMenuScene.h"
#include "PlayGameScene.h"
#include "ScreenLayout.h"
#include "SoundManager.h"
#include "VelkoAdServiceX.h"
#include "VelkoPrivacyPolicyX.h"

namespace {

struct RewardEntry {
    lb::Ref<lb::Array> GameManager::*list;
    int index;
};

// The order in which the daily bonus unlocks items. Two entries ("girlThree", which is never
// locked, and the second "girlTwo") yield nothing; the scheduler skips them.
const RewardEntry kDailyBonusRewards[] = {
    {&GameManager::purseData, 4},      {&GameManager::purseData, 5},
    {&GameManager::lipsticksData, 6},  {&GameManager::lipsticksData, 7},
    {&GameManager::purseData, 6},      {&GameManager::purseData, 7},
    {&GameManager::purseData, 8},      {&GameManager::dressData, 4},
    {&GameManager::dressData, 5},      {&GameManager::dressData, 8},
    {&GameManager::dressData, 9},      {&GameManager::hairData, 4},
    {&GameManager::hairData, 5},       {&GameManager::hairData, 6},
    {&GameManager::hairData, 7},       {&GameManager::hairData, 8},
    {&GameManager::shoesData, 4},      {&GameManager::shoesData, 5},
    {&GameManager::blushesData, 4},    {&GameManager::blushesData, 5},
    {&GameManager::characterData, 1},  {&GameManager::dressData, 6},
    {&GameManager::dressData, 7},      {&GameManager::blushesData, 6},
    {&GameManager::shoesData, 6},      {&GameManager::shoesData, 7},
    {&GameManager::shoesData, 8},      {&GameManager::blushesData, 7},
    {&GameManager::blushesData, 8},    {&GameManager::veilsFrontData, 7},
    {&GameManager::veilsFrontData, 8}, {&GameManager::eyeshadesData, 4},
    {&GameManager::eyeshadesData, 5},  {&GameManager::eyeshadesData, 6},
    {&GameManager::characterData, 2},  {&GameManager::eyeshadesData, 7},
    {&GameManager::eyeshadesData, 8},  {&GameManager::characterData, 1},
    {&GameManager::lipsticksData, 4},  {&GameManager::lipsticksData, 5},
    {&GameManager::lipsticksData, 8},  {&GameManager::veilsFrontData, 4},
    {&GameManager::veilsFrontData, 5}, {&GameManager::veilsFrontData, 6},
};

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

lb::Array* AppDelegate::dailyBonusRewardItems() {
    GameManager* manager = GameManager::sharedGameManager();
    lb::Array* items = lb::Array::createWithCapacity(std::size(kDailyBonusRewards));
    for (const RewardEntry& entry : kDailyBonusRewards) {
        items->addObject((manager->*entry.list)->objectAtIndex(static_cast<size_t>(entry.index)));
    }
    return items;
}

bool AppDelegate::applicationDidFinishLaunching() {
    lb::FileUtils::shared().setResourceDirectory("Images");

    // The host's surface is the director's view: its size was given before the launch.
    lb::Director& director = lb::Director::shared();
    director.setContentScaleFactor(ScreenLayout::contentScaleFor(director.getFrameSize()));
    director.setDisplayStats(false);
    director.setDepthTest(false);
    director.setAnimationInterval(1.0 / 60);
    // Each screen's pictures go with it: once a screen has been replaced, the textures that only
    // the cache still holds are dropped (the next visit loads them again).
    director.setSceneChangedHook([] { lb::TextureCache::shared().removeUnusedTextures(); });

    // The texts whose size depends on their words are laid out on this thread as their screens
    // are built: their fonts are opened on a worker from now on, one at a time in the order
    // the screens come (the main menu's privacy panel and shimmer, built behind the splash; the
    // play-game scene; then the day's bonus and its board), beside the splash's decoding.
    VelkoPrivacyPolicyX::prepareFonts();
    // The main menu's buttons shimmer: its particle file is parsed there too.
    lb::ParticleSystem::prepareFile(BaseScene::kShimmerParticles);
    PlayGameScene::prepareFonts();
    DailyBonusMessage::prepareFonts();
    DailyBonusBoard::prepareFonts();

    // The first frame shows the splash: its picture is decoded on a worker from now on, while
    // the rest of the launch runs (this first use of the game manager builds the catalogue and
    // the player).
    lb::TextureCache::shared().addImage(LoadingScene::splashPicture());

    // The scheduler; then each registration re-applies the unlocks already earned.
    DailyBonus* bonus = DailyBonus::dailyLoginBouns();
    lb::Array* rewards = dailyBonusRewardItems();
    for (const auto& item : *rewards) bonus->addBonusItem(static_cast<BaseItem*>(item.get()));

    GoogleAnalyticsX::GA_initServices(
        BuildConfig::shared().getString("analyticsTrackingId").c_str());

    // The splash first, the main menu behind it. The first frame shows the splash alone, so the
    // main menu (its pictures, texts, music and the day's bonus) is built in the frame after
    // that one: the first picture on the screen waits only for the splash's own.
    director.runWithScene(CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(nullptr));
    director.runAfterFrame([] {
        if (LoadingScene* loading = CrossPromoX::sharedCrossPromoX()->loadingScene)
            if (!loading->nextScene) loading->nextScene = MainMenuScene::create();
    });

    VelkoAdServiceX* ads = VelkoAdServiceX::sharedVelkoAdServiceX();
    ads->VAS_Initialize();
    ads->VAS_InitInterstitial("game_start");
    ads->VAS_InitInterstitial("game_end");
    ads->VAS_CB_InitMoreApps();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    lb::Director::shared().pause();
}

void AppDelegate::applicationWillEnterForeground() {
    lb::Director::shared().resume();
    SoundManager::sharedSoundManager()->resumeBackgroundMusic();
}
