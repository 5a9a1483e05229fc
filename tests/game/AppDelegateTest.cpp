// Start-up: the director set-up of launch finished, the surface entry's first-start and restore
// branches, and the daily-bonus reward order registered at launch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostEntry.h"
#include "engine/HostRegistry.h"
#include "engine/NotificationCenter.h"
#include "engine/SettingsStore.h"

#include "AppDelegate.h"
#include "BaseItem.h"
#include "CrossPromoX.h"
#include "LoadingScene.h"
#include "MainMenuScene.h"
#include "DailyBonus.h"
#include "GameManager.h"
#include "SpineTestSupport.h"

namespace {

struct ScaleCase {
    int width, height;
    float expectedScale;
};

class LaunchFinished : public ::testing::TestWithParam<ScaleCase> {
protected:
    void SetUp() override { lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT); }
    void TearDown() override {
        lb::host::HostRegistry::shared().clear();
        // Every launch registers the rewards; the next launch stands for a new process.
        DailyBonus::resetForTesting();
        lb::Director::shared().reset();
    }
    spine_test::TempWritableFolder folder;
};

TEST_P(LaunchFinished, ConfiguresTheDirectorForTheScreen) {
    const ScaleCase& c = GetParam();
    lb::Director& director = lb::Director::shared();
    director.setFrameSize(static_cast<float>(c.width), static_cast<float>(c.height));
    director.setDisplayStats(true);
    director.setDepthTest(true);
    director.setAnimationInterval(0.5);
    lb::FileUtils::shared().setResourceDirectory("");
    AppDelegate app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_NEAR(director.getContentScaleFactor(), c.expectedScale, 1e-4);
    EXPECT_EQ(lb::FileUtils::shared().getResourceDirectory(), "Images");
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_FALSE(director.isDepthTest());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    // The first scene holds the splash, which leads to the main menu.
    lb::Scene* first = director.getNextScene() ? director.getNextScene() : director.getRunningScene();
    ASSERT_NE(first, nullptr);
    LoadingScene* splash = CrossPromoX::sharedCrossPromoX()->loadingScene;
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getParent(), first);
    // The first frame shows the splash alone; the main menu behind it is built in the next one.
    EXPECT_EQ(splash->nextScene.get(), nullptr);
    const size_t callsAtLaunch = lb::host::HostRegistry::shared().calls().size();
    director.mainLoop(1.0f / 60);
    EXPECT_EQ(splash->nextScene.get(), nullptr);
    EXPECT_TRUE(lb::host::HostRegistry::shared().callsOf("GASendScreenMeasure").empty());
    director.mainLoop(1.0f / 60);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(splash->nextScene.get()), nullptr);
    EXPECT_EQ(lb::host::HostRegistry::shared().callsOf("GASendScreenMeasure").size(), 1u);
    auto analytics = lb::host::HostRegistry::shared().callsOf("GAStartServices");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_TRUE(std::regex_match(analytics[0].args.at(0).text(), std::regex("UA-[0-9]{8}-[0-9]{2}")));

    // Analytics first, then the "game_end" pre-load (Chartboost), and the more-apps page last.
    std::vector<std::string> order;
    for (const auto& call : lb::host::HostRegistry::shared().calls()) {
        if (call.method == "GAStartServices" || call.method == "cacheMoreApps" ||
            (call.method == "cacheInterstitial" && call.args.at(0).text() == "cb_end_loop"))
            order.push_back(call.method);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"GAStartServices", "cacheInterstitial", "cacheMoreApps"}));
    EXPECT_EQ(lb::host::HostRegistry::shared().calls().at(callsAtLaunch - 1).method, "cacheMoreApps");
}

INSTANTIATE_TEST_SUITE_P(Screens, LaunchFinished,
                         ::testing::Values(ScaleCase{720, 1280, 0.8f}, ScaleCase{1080, 1920, 0.5333f}, ScaleCase{1080, 2400, 0.5333f},
                                           ScaleCase{768, 1024, 1.0f}));

// Counts "event_come_to_foreground" posts.
class ForegroundListener : public lb::Object {
public:
    int heard = 0;
    void onForeground(lb::Object*) { ++heard; }
};

// Runs in a process of its own: the first surface of a process is what is under test.
int surfaceLifecycleInFreshProcess() {
    auto fail = [](const char* what) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        return 1;
    };
    lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
    spine_test::TempWritableFolder folder;
    lb::Director& director = lb::Director::shared();
    if (director.hasView()) return fail("the process already had a view");
    auto* listener = new ForegroundListener();
    lb::NotificationCenter::shared().addObserver(listener, &ForegroundListener::onForeground,
                                                 "event_come_to_foreground");

    // Three rewards earned in earlier runs.
    lb::SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_UnlockIndex", "3");
    lb::SettingsStore::shared().flush();

    lacebloomSurfaceCreated(720, 1280);
    GameManager* manager = GameManager::sharedGameManager();
    if (manager->purseData->at<BaseItem>(4)->locked || manager->purseData->at<BaseItem>(5)->locked ||
        manager->lipsticksData->at<BaseItem>(6)->locked)
        return fail("earned rewards were not unlocked at launch");
    if (!manager->purseData->at<BaseItem>(6)->locked || !manager->lipsticksData->at<BaseItem>(7)->locked)
        return fail("an unearned reward was unlocked");
    if (DailyBonus::dailyLoginBouns()->getBonusItemsList()->count() != 44)
        return fail("reward list not registered once");
    lb::Application* app = lb::Application::shared();
    if (!dynamic_cast<AppDelegate*>(app)) return fail("no application object after the first surface");
    if (std::abs(director.getContentScaleFactor() - 0.8f) > 1e-4f) return fail("first launch scale");
    if (listener->heard != 0) return fail("first surface posted the foreground event");

    // Context lost and surface re-created, in a different size: restore only.
    lacebloomSurfaceCreated(1080, 1920);
    if (lb::Application::shared() != app) return fail("a second application object was made");
    if (std::abs(director.getContentScaleFactor() - 0.8f) > 1e-4f) return fail("launch ran again");
    if (lb::host::HostRegistry::shared().callsOf("GAStartServices").size() != 1)
        return fail("analytics started twice");
    if (listener->heard != 1) return fail("restore did not post the foreground event once");
    if (DailyBonus::dailyLoginBouns()->getBonusItemsList()->count() != 44)
        return fail("rewards registered again on restore");
    listener->release();
    lb::AutoreleasePool::shared().drain();  // what the first frame would do
    return 0;
}

TEST(SurfaceCreated, SecondSurfaceRestoresInsteadOfRelaunching) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit: the child's verdict is its exit code alone, not the end-of-process clean-up of the
    // engine's process-wide caches.
    EXPECT_EXIT(std::_Exit(surfaceLifecycleInFreshProcess()), ::testing::ExitedWithCode(0), "");
}

TEST(DailyBonusRewards, FortyFourEntriesInTheirOrder) {
    spine_test::TempWritableFolder folder;
    lb::Array* rewards = AppDelegate::dailyBonusRewardItems();
    ASSERT_EQ(rewards->count(), 44u);
    const char* expected[] = {
        "Purse_5",    "Purse_6",    "lipstick_7", "lipstick_8", "Purse_7",    "Purse_8",
        "Purse_9",    "Dress_5",    "Dress_6",    "Dress_9",    "Dress_10",   "hair_5",
        "hair_6",     "hair_7",     "hair_8",     "hair_9",     "Shoes_5",    "Shoes_6",
        "blush_5",    "blush_6",    "girlTwo",    "Dress_7",    "Dress_8",    "blush_7",
        "Shoes_7",    "Shoes_8",    "Shoes_9",    "blush_8",    "blush_9",    "Veils_8",
        "Veils_9",    "eyeshade_5", "eyeshade_6", "eyeshade_7", "girlThree",  "eyeshade_8",
        "eyeshade_9", "girlTwo",    "lipstick_5", "lipstick_6", "lipstick_9", "Veils_5",
        "Veils_6",    "Veils_7",
    };
    for (size_t i = 0; i < 44; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(rewards->at<BaseItem>(i)->name->getString(), expected[i]);
    }
    // Entries are the catalogue's own records, so unlocking one unlocks the catalogue item.
    EXPECT_EQ(rewards->objectAtIndex(20), rewards->objectAtIndex(37));
    lb::AutoreleasePool::shared().drain();
}

}  // namespace
