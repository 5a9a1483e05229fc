// The game manager: init values, the once-per-process rate-us decision against a persistent
// settings file, screen adaptation and the one-shot server start.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostRegistry.h"
#include "engine/Object.h"
#include "engine/SettingsStore.h"

#include "BuildConfig.h"
#include "CrossPromoX.h"
#include "GameManager.h"
#include "VelkoAdServiceX.h"
#include "ServerTestSupport.h"
#include "SpineTestSupport.h"

namespace {

// A manager as a new process would build it: the shipped singleton cannot be made twice.
struct ProcessGameManager : GameManager {};

// Runs one simulated process: settings re-read from disk, a fresh manager, then the main-menu
// builds of that process (each either delivered a daily-bonus reward or asked
// checkAfterFisrtSession) and the rate-us decisions after each build.
struct Visit {
    // When true, the run skips checkAfterFisrtSession for this menu build, so
    // launchRateUsAutoPopUp decides with isAfterFirstSession as earlier visits of the same process
    // left it.
    bool rewardDelivered;
    bool expectAfterFirstSession;  // ignored when a reward was delivered
    // Checked on every visit, with or without a reward, because the first launchRateUsAutoPopUp
    // call of a process settles the question for all its later visits.
    bool expectRateUs;
};

struct ProcessRun {
    const char* label;
    std::vector<Visit> visits;
    // The GameSessionCount expected in the settings file once the process has ended; 0 means
    // counting starts again, 1 means the offer has been made since then.
    int expectSessionCount;
};

// GoogleTest builds a new fixture object for each test, so the folder member gives the runs inside
// one test a common settings file and keeps other tests out of it.
class RateUsAcrossProcesses : public ::testing::Test {
protected:
    void runProcess(const ProcessRun& run) {
        SCOPED_TRACE(run.label);
        lb::SettingsStore::shared().reload();
        auto* manager = new ProcessGameManager();
        ASSERT_TRUE(manager->init());
        // The member and the stored key of the same name differ: a new manager starts at false
        // even when the file already holds true from an earlier process.
        EXPECT_FALSE(manager->isAfterFirstSession);
        EXPECT_FALSE(manager->rateUsAutoPopUpChecked);
        for (const Visit& visit : run.visits) {
            // The order matters: checkAfterFisrtSession has to come before the rate-us decision,
            // which depends on what it found.
            if (!visit.rewardDelivered) {
                EXPECT_EQ(manager->checkAfterFisrtSession(), visit.expectAfterFirstSession);
            }
            EXPECT_EQ(manager->launchRateUsAutoPopUp(), visit.expectRateUs);
        }
        // Gives up the reference that new created; the drain then frees whatever the manager left
        // in the pool, so nothing of this process reaches the next one.
        manager->release();
        lb::AutoreleasePool::shared().drain();
        // Reloading first makes the two checks below look at what was really written to disk, not
        // at values still held in memory.
        lb::SettingsStore::shared().reload();
        // The fallback of -1 differs from each expected count, so a key that was never written
        // fails here instead of passing as 0.
        EXPECT_EQ(lb::SettingsStore::shared().getIntegerForKey("GameSessionCount", -1),
                  run.expectSessionCount);
        // Holds after the very first run too, and after a run whose first visit delivered a
        // reward.
        EXPECT_TRUE(lb::SettingsStore::shared().getBoolForKey("isAfterFirstSession"));
    }

    spine_test::TempWritableFolder folder;
};

TEST_F(RateUsAcrossProcesses, OfferedOnceAfterEachResetOfTheCount) {
    // Run one stores the flag on its first visit, but its single decision is already spent on
    // "no", so visit two gets true and still no offer. Run two sees the flag at once, offers, and
    // the count goes from 0 to 1. Run three finds 1 and stays quiet. In the reward run the
    // decision falls while the member flag is still false, which puts the count back to 0, so the
    // following run offers again.
    const ProcessRun runs[] = {
        {"first run after installation, two menu visits",
         {{false, false, false}, {false, true, false}}, 0},
        {"second run", {{false, true, true}, {false, true, false}}, 1},
        {"third run", {{false, true, false}}, 1},
        {"run whose first menu build delivered a reward", {{true, false, false}, {false, true, false}}, 0},
        {"run after the reward", {{false, true, true}}, 1},
        {"and the next", {{false, true, false}}, 1},
    };
    // The runs can't be reordered or run alone, as each one starts from the settings the previous
    // one saved.
    for (const ProcessRun& run : runs) runProcess(run);
}

TEST(GameManagerInit, DefaultsCatalogueAndPlayer) {
    spine_test::TempWritableFolder folder;
    GameManager* manager = GameManager::sharedGameManager();
    EXPECT_EQ(manager, GameManager::sharedGameManager());
    EXPECT_EQ(manager->crossPromoBrand, 2);
    EXPECT_EQ(manager->crossPromoOrientation, 1);
    EXPECT_EQ(manager->iconsBannerPlacement, 1);
    EXPECT_EQ(manager->mainMenuButtons.get(), nullptr);
    // These sizes are fixed by the built-in catalogue; adding or removing an item means changing
    // the matching number here.
    EXPECT_EQ(manager->characterData->count(), 3u);
    EXPECT_EQ(manager->blushesData->count(), 9u);
    EXPECT_EQ(manager->eyeshadesData->count(), 9u);
    EXPECT_EQ(manager->lipsticksData->count(), 9u);
    EXPECT_EQ(manager->dressData->count(), 10u);
    EXPECT_EQ(manager->hairData->count(), 9u);
    EXPECT_EQ(manager->purseData->count(), 9u);
    EXPECT_EQ(manager->shoesData->count(), 9u);
    EXPECT_EQ(manager->veilsFrontData->count(), 9u);
    ASSERT_TRUE(manager->player);
    // The default girl is the catalogue's own second record (locked in a fresh catalogue).
    EXPECT_EQ(manager->player->selectedCharacter, manager->characterData->objectAtIndex(1));
    EXPECT_EQ(manager->player->selectedCharacter->name->getString(), "girlTwo");
    EXPECT_FALSE(manager->player->selectedBlush);
    EXPECT_FALSE(manager->player->selectedVeil);
}

// Uses its own manager because the shared one keeps its state for the whole test process, and
// another test may already have started its server.
TEST(GameManagerInit, FreshManagerStartsWithPendingServerAndUndecidedFlags) {
    spine_test::TempWritableFolder folder;
    auto* manager = new ProcessGameManager();
    manager->init();
    EXPECT_TRUE(manager->serverStartPending);
    EXPECT_FALSE(manager->isAfterFirstSession);
    EXPECT_FALSE(manager->rateUsAutoPopUpChecked);
    EXPECT_FALSE(manager->showIconsBanner);
    EXPECT_EQ(manager->server, nullptr);
    manager->release();
    lb::AutoreleasePool::shared().drain();
}

TEST(GameManagerAdjustedPoints, ScaleByTheReferenceScreen) {
    lb::Director::shared().setFrameSize(720, 1280);
    // The width is scaled by 720 / 1024, so 20 becomes 14.0625, a value a float holds exactly.
    EXPECT_FLOAT_EQ(GameManager::getWidthAdjustedPoint(20), 14.0625f);
    // The height is scaled by 1280 / 768, so 50 becomes 83.333 recurring, which is why a tolerance
    // is needed.
    EXPECT_NEAR(GameManager::getHeightAdjustedPoint(50), 83.333f, 0.001f);
}

// A host (emptied first) whose games service reports this player signed in.
void signInPlayer(const std::string& email, const std::string& token) {
    auto& host = lb::host::HostRegistry::shared();
    host.clear();
    const char* gameCenter = "com/android/googleplayservices/GameCenter";
    host.add(gameCenter, "isSignedIn", "()Z", [](auto&) { return lb::host::HostResult::ofBool(true); });
    // The lambdas copy the address and the token, since the registry calls them long after the
    // reference parameters of this function are gone.
    host.add(gameCenter, "getUserEmailAddress", "()Ljava/lang/String;",
             [email](auto&) { return lb::host::HostResult::ofString(email); });
    host.add(gameCenter, "getUserGPAuthToken", "()Ljava/lang/String;",
             [token](auto&) { return lb::host::HostResult::ofString(token); });
}

TEST(GameManagerServer, StartsTheClientOnceAndNeverLogsTheToken) {
    spine_test::TempWritableFolder folder;
    const char* token = "ya29.secret-token-value";
    auto& host = lb::host::HostRegistry::shared();
    // No NetworkIsPresent handler is registered here, so that wrapper returns its default of 0,
    // yet the call is still recorded and can be counted below.
    signInPlayer("bride@example.com", token);

    // The capture has to exist before the first start, or the lines counted below would be missed.
    spine_test::LogCapture log;
    GameManager* manager = GameManager::sharedGameManager();
    manager->initiateVelkoGRPSDK();
    // The first call cleared serverStartPending, so this one must do nothing; a second start would
    // double each of the counts below.
    manager->initiateVelkoGRPSDK();

    EXPECT_FALSE(manager->serverStartPending);
    EXPECT_NE(manager->server, nullptr);
    EXPECT_EQ(log.countContaining("SDK::TEST::initiateVelkoGRPSDK()"), 1u);
    EXPECT_EQ(log.countContaining("SDK::email address == b***@example.com"), 1u);
    EXPECT_EQ(log.countContaining("bride@example.com"), 0u);
    // One request cycle: the client asked for the network state once.
    EXPECT_EQ(host.callsOf("NetworkIsPresent").size(), 1u);
    EXPECT_EQ(host.callsOf("getUserGPAuthToken").size(), 1u);
    EXPECT_EQ(log.countContaining(token), 0u);
    host.clear();
    lb::AutoreleasePool::shared().drain();
}

// The three strings reach the server client as game key, e-mail address, token: on the wire
// the key is the GIK line and the token the Authorization line of the signed-in request.
TEST(GameManagerServer, HandsTheKeyTheAddressAndTheTokenInThatOrder) {
    spine_test::TempWritableFolder folder;
    lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
    const std::string key = BuildConfig::shared().getString("gameKey");
    // Stops before the server and the environment are set up; with an empty key the GIK comparison
    // further down would prove nothing.
    ASSERT_EQ(key.size(), 36u);
    servertest::LoopbackServer server;
    server.answer("/rest/game/impl", {200, "{}"});
    // Has to be set before initiateVelkoGRPSDK so that the request goes to the loopback server;
    // the last argument overwrites a value already in the environment.
    setenv("LACEBLOOM_SERVER_URL", server.baseUrl().c_str(), 1);
    auto& host = lb::host::HostRegistry::shared();
    signInPlayer("bride@example.com", "ya29.the-token");
    // With this answer the client goes on to send its request, which the server then records.
    host.add("com/velkoapps/AdNetworks/AdsHandler", "NetworkIsPresent", "()I",
             [](auto&) { return lb::host::HostResult::ofInt(2); });

    GameManager* manager = GameManager::sharedGameManager();
    // The manager is shared, and an earlier start leaves the flag false; without setting it again
    // the next line would do nothing.
    manager->serverStartPending = true;
    manager->initiateVelkoGRPSDK();
    servertest::pumpHttp();

    const std::vector<servertest::SeenRequest> seen = server.seen();
    // Must be fatal, because the lines below index the first request.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/rest/game/impl");
    EXPECT_EQ(seen[0].header("GIK"), key);
    EXPECT_EQ(seen[0].header("Authorization"), "ya29.the-token");
    // The variable, the handlers and the pending flag belong to the whole process, so all three
    // are put back for the tests that follow.
    unsetenv("LACEBLOOM_SERVER_URL");
    host.clear();
    manager->serverStartPending = true;
    lb::AutoreleasePool::shared().drain();
}

TEST(GameManagerEmail, TheLogShowsOnlyAMaskedAddress) {
    // The first character stays, three stars replace the rest of the local part, and the text from
    // the @ on is kept, so "x@y" gives "x***@y". Without an @, or with nothing before it, only
    // "***" is left. An empty text and the single space that the e-mail wrapper returns without a
    // host pass unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"bride@example.com", "b***@example.com"}, {"x@y", "x***@y"}, {"no-at-sign", "***"},
        {"@example.com", "***"}, {"", ""}, {" ", " "},
    };
    for (const auto& c : cases) EXPECT_EQ(GameManager::maskedEmail(c.first), c.second) << c.first;
}

TEST(GameManagerDelegate, HandsTheGameListOnAndKeepsTheOldOneOnNull) {
    spine_test::TempWritableFolder folder;
    spine_test::LogCapture log;
    GameManager* manager = GameManager::sharedGameManager();
    lb::Ref<lb::Array> games = lb::Array::create();
    manager->onCrossPromoResponse(games, false);
    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->serverGames.get(), games.get());
    // A null list leaves the stored games alone, but the call is still logged along with its flag,
    // hence two "Received" lines and one line for each flag value.
    manager->onCrossPromoResponse(nullptr, true);
    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->serverGames.get(), games.get());
    EXPECT_EQ(log.countContaining("GRPSDK::Delegate Received"), 2u);
    EXPECT_EQ(log.countContaining("GRPSDK::SuperCrossPromo Value : False"), 1u);
    EXPECT_EQ(log.countContaining("GRPSDK::SuperCrossPromo Value : True"), 1u);
    lb::AutoreleasePool::shared().drain();
}

TEST(GameManagerDelegate, NullAdConfigurationFallsBackToTheDefaults) {
    spine_test::TempWritableFolder folder;
    spine_test::LogCapture log;
    GameManager::sharedGameManager()->onAdMediationResponse(nullptr);
    EXPECT_EQ(log.countContaining("SDK::Ad Mediation Dictionary Received"), 1u);
    // The list is looked up after the null answer, so it shows the fallback configuration really
    // was installed and not just logged.
    lb::Array* gameStart = VelkoAdServiceX::sharedVelkoAdServiceX()->listForPlacement("game_start");
    ASSERT_NE(gameStart, nullptr);
    EXPECT_EQ(gameStart->count(), 3u);  // the built-in AdMob, Heyzap, Chartboost order
    lb::host::HostRegistry::shared().clear();
    lb::AutoreleasePool::shared().drain();
}

}  // namespace
