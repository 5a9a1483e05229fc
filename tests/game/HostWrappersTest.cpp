/*
 * Checks the thin wrappers through which the game reaches the Android side, using the process-wide
 * HostRegistry in place of a real host. The registry records each call with its class path,
 * method, JNI signature and arguments, and answers through handlers that a test registers. A table
 * test runs one wrapper at a time and compares the single recorded call with the expected one. The
 * remaining tests look at the way back: the defaults without a host, the reuse of text buffers,
 * and private texts staying out of the log. As the registry is shared, the fixture empties it
 * around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdColonyX.h"
#include "AdMobX.h"
#include "Airpush.h"
#include "AppNextX.h"
#include "ChartboostX.h"
#include "FlurryX.h"
#include "GameCenter.h"
#include "GoogleAnalyticsX.h"
#include "HeyZapX.h"
#include "InMobiX.h"
#include "LeadboltX.h"
#include "MobileCoreX.h"
#include "PlayHavenX.h"
#include "RateX.h"
#include "ScreenshotX.h"
#include "StartAppX.h"
#include "VelkoNotificationsX.h"
#include "VelkoReachabilityX.h"
#include "ViralX.h"
#include "VungleX.h"
#include "engine/HostRegistry.h"
#include "engine/Log.h"

namespace {

using lb::host::HostArg;
using lb::host::HostRegistry;
using lb::host::HostResult;

// JNI writes class paths with slashes instead of dots; the table compares them, like the method
// names, character for character.
constexpr const char* kAds = "com/velkoapps/AdNetworks/AdsHandler";
constexpr const char* kGC = "com/android/googleplayservices/GameCenter";
constexpr const char* kCB = "org/lacebloom/chartboost/ChartboostBridge";
constexpr const char* kS = "(Ljava/lang/String;)V";
constexpr const char* kSSS = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// An argument as the host saw it: texts as they are, ints as "I<n>", longs as "J<n>".
std::string show(const HostArg& a) {
    // The prefix keeps an int apart from a long of the same value: 7 shows as "I7" or "J7". Texts
    // carry no prefix, so the text "I7" would look like the int 7, and only the signature check
    // tells those two apart.
    switch (a.kind()) {
        case HostArg::Kind::String: return a.text();
        case HostArg::Kind::Int: return "I" + std::to_string(a.integer());
        case HostArg::Kind::Long: return "J" + std::to_string(a.integer());
        case HostArg::Kind::Bool: return a.boolean() ? "true" : "false";
    }
    // Reached only by a kind the switch doesn't list; the "?" then makes the argument comparison
    // fail visibly.
    return "?";
}

// One row of the table: the wrapper call, held back in a lambda until its turn, and the host call
// it must produce.
struct WrapperCase {
    const char* what;
    std::function<void()> call;
    const char* classPath;
    const char* method;
    // Compared as text, so a parameter changed from int to long fails here even when its value
    // stays the same.
    const char* signature;
    // The arguments in call order, in the form show() gives them; empty for a method that takes
    // none.
    std::vector<std::string> args;
};

class HostWrappersTest : public ::testing::Test {
protected:
    void SetUp() override { HostRegistry::shared().clear(); }
    // A handler may capture locals of its test by reference, as the e-mail one below does, so none
    // may remain registered for a later test.
    void TearDown() override { HostRegistry::shared().clear(); }
};

TEST_F(HostWrappersTest, EachWrapperMakesOneCallWithTheListedArguments) {
    // Some wrappers take more than they pass on, and the rows fix that: the screenshot size, the
    // second AdColony argument, the number given to AM_initBanner and the PlayHaven token and
    // secret don't reach the host. An empty text is still sent as an argument, so rateApp("")
    // expects one empty string and not an empty list. The -5 row shows that a negative long keeps
    // its sign.
    const WrapperCase cases[] = {
        {"GA_initServices", [] { GoogleAnalyticsX::GA_initServices("UA-12345678-01"); }, kAds, "GAStartServices", kS, {"UA-12345678-01"}},
        {"GA_sendScreenMeasurement", [] { GoogleAnalyticsX::GA_sendScreenMeasurement("Main Menu"); }, kAds, "GASendScreenMeasure", kS, {"Main Menu"}},
        {"GA_sendEvent", [] { GoogleAnalyticsX::GA_sendEvent("c", "a", "l"); }, kAds, "GASendEvent", kSSS, {"c", "a", "l"}},
        {"saveScreenshotToGallery", [] { ScreenshotX::saveScreenshotToGallery("shot", 540, 960); }, kAds, "saveScreenshotToGallery", kS, {"shot"}},
        {"viralShare", [] { ViralX::viralShare("t", "m", "i"); }, kAds, "viralShare", kSSS, {"t", "m", "i"}},
        {"viralNewsletter", [] { ViralX::viralNewsletter(); }, kAds, "viralNewsletter", "()V", {}},
        {"rateApp", [] { RateX::rateApp(""); }, kAds, "rateApp", kS, {""}},
        {"VN_setupLocalNotifications", [] { VelkoNotificationsX::VN_setupLocalNotifications("t", "m", 86460); }, kAds, "VN_setupLocalNotifications", "(Ljava/lang/String;Ljava/lang/String;I)V", {"t", "m", "I86460"}},
        {"ReturnNetworkStatus", [] { VelkoReachabilityX::ReturnNetworkStatus(); }, kAds, "NetworkIsPresent", "()I", {}},
        {"isSignedIn", [] { GameCenter::isSignedIn(); }, kGC, "isSignedIn", "()Z", {}},
        {"getUserEmailAddress", [] { GameCenter::getUserEmailAddress(); }, kGC, "getUserEmailAddress", "()Ljava/lang/String;", {}},
        {"getUserGPAuthToken", [] { GameCenter::getUserGPAuthToken(); }, kGC, "getUserGPAuthToken", "()Ljava/lang/String;", {}},
        {"AdColonyX::initialize", [] { AdColonyX::initialize("app", "end_loop"); }, kAds, "adcolonyInitialize", kS, {"app"}},
        {"AM_presentInterstial", [] { AdMobX::AM_presentInterstial(); }, kAds, "adMobPresentInterstaial", "()V", {}},
        {"AM_initBanner", [] { AdMobX::AM_initBanner("unit", 0); }, kAds, "adMobInitializeBanner", kS, {"unit"}},
        {"AM_hideBanner", [] { AdMobX::AM_hideBanner(); }, kAds, "adMobHideBanner", "()V", {}},
        {"startAirpushSmartAds", [] { Airpush::startAirpushSmartAds(); }, kAds, "startAirPushSmartAds", "()V", {}},
        {"AN_initInterstial", [] { AppNextX::AN_initInterstial(); }, kAds, "initAppNextInterstitial", "()V", {}},
        {"AN_presentInterstial", [] { AppNextX::AN_presentInterstial(); }, kAds, "showAppNextInterstitial", "()V", {}},
        {"FlurryX::initializeAds", [] { FlurryX::initializeAds(); }, kAds, "flurryAdsInitializeAds", "()V", {}},
        {"FlurryX::fetchAdsForSpace", [] { FlurryX::fetchAdsForSpace("VIDEO_AD_SPACE"); }, kAds, "flurryAdsFetchAdsForSpace", kS, {"VIDEO_AD_SPACE"}},
        {"FlurryX::displayAdsForSpace", [] { FlurryX::displayAdsForSpace("VIDEO_AD_SPACE"); }, kAds, "flurryAdsDisplayAdsForSpace", kS, {"VIDEO_AD_SPACE"}},
        {"HZ_InitInterstitial", [] { HeyZapX::HZ_InitInterstitial("main_menu", 7); }, kAds, "initHZInterstitial", "(Ljava/lang/String;I)V", {"main_menu", "I7"}},
        {"HZ_ShowInterstitial", [] { HeyZapX::HZ_ShowInterstitial("main_menu"); }, kAds, "showHZInterstitial", kS, {"main_menu"}},
        {"HZ_InitIncentiveAd", [] { HeyZapX::HZ_InitIncentiveAd(); }, kAds, "initHZIncentivizedAd", "()V", {}},
        {"HZ_ShowIncentiveAd", [] { HeyZapX::HZ_ShowIncentiveAd(); }, kAds, "showHZIncentivizedAd", "()V", {}},
        {"IM_initInterstitial", [] { InMobiX::IM_initInterstitial("im", 123456789); }, kAds, "IM_InitInterstitial", "(Ljava/lang/String;J)V", {"im", "J123456789"}},
        {"IM_initBanenr negative", [] { InMobiX::IM_initBanenr("im", -5); }, kAds, "IM_InitBanner", "(Ljava/lang/String;J)V", {"im", "J-5"}},
        {"LeadboltX::startAds", [] { LeadboltX::sharedLeadboltX()->startAds("123456789"); }, kAds, "startLeadBoltServices", kS, {"123456789"}},
        {"LeadboltX::hideBannerAds", [] { LeadboltX::sharedLeadboltX()->hideBannerAds(); }, kAds, "hideLeadBoltBannerAd", "()V", {}},
        {"MC_presentInterstial", [] { MobileCoreX::MC_presentInterstial(); }, kAds, "showMobileCoreInterstitial", "()V", {}},
        {"PH_Initalize", [] { PlayHavenX::PH_Initalize("tok", "sec", "main_menu"); }, kAds, "initializePHInterstial", kS, {"main_menu"}},
        {"SA_initInterstial", [] { StartAppX::SA_initInterstial(); }, kAds, "initStartAppInterstitial", "()V", {}},
        {"SA_presentInterstial", [] { StartAppX::SA_presentInterstial(); }, kAds, "showStartAppInterstitial", "()V", {}},
        {"VungleX::initialize", [] { VungleX::initialize("vg"); }, kAds, "initializeVungle", kS, {"vg"}},
        {"VungleX::playVideoAd", [] { VungleX::playVideoAd(); }, kAds, "playVungleAd", "()V", {}},
        {"VungleX::playIncentivizedVungleAd", [] { VungleX::playIncentivizedVungleAd(); }, kAds, "playIncentivizedVungleAd", "()V", {}},
        {"CB setAppID", [] { ChartboostX::sharedChartboostX()->setAppID("id"); }, kCB, "setAppId", kS, {"id"}},
        {"CB setAppSignature", [] { ChartboostX::sharedChartboostX()->setAppSignature("sig"); }, kCB, "setAppSignature", kS, {"sig"}},
        {"CB startSession", [] { ChartboostX::sharedChartboostX()->startSession(); }, kCB, "startSession", "()V", {}},
        {"CB cacheInterstitial", [] { ChartboostX::sharedChartboostX()->cacheInterstitial("cb_rev_loop"); }, kCB, "cacheInterstitial", kS, {"cb_rev_loop"}},
        {"CB showInterstitial", [] { ChartboostX::sharedChartboostX()->showInterstitial("cb_end_loop"); }, kCB, "showInterstitial", kS, {"cb_end_loop"}},
        {"CB cacheMoreApps", [] { ChartboostX::sharedChartboostX()->cacheMoreApps(); }, kCB, "cacheMoreApps", "()V", {}},
        {"CB showMoreApps", [] { ChartboostX::sharedChartboostX()->showMoreApps(); }, kCB, "showMoreApps", "()V", {}},
    };
    for (const WrapperCase& c : cases) {
        // Drops the record of the previous row, so the count below covers this wrapper alone.
        HostRegistry::shared().clearCalls();
        c.call();
        const auto& calls = HostRegistry::shared().calls();
        // Catches a wrapper that makes no call or an extra one. It must be fatal because calls[0]
        // is read next, so the first row to fail here also ends the table.
        ASSERT_EQ(1u, calls.size()) << c.what;
        EXPECT_EQ(c.classPath, calls[0].classPath) << c.what;
        EXPECT_EQ(c.method, calls[0].method) << c.what;
        EXPECT_EQ(c.signature, calls[0].signature) << c.what;
        std::vector<std::string> seen;
        for (const HostArg& a : calls[0].args) seen.push_back(show(a));
        // Comparing whole lists catches a missing, extra or swapped argument as well as a wrong
        // value.
        EXPECT_EQ(c.args, seen) << c.what;
    }
}

// SetUp has emptied the registry, so no handler answers these four calls.
TEST_F(HostWrappersTest, WithoutAHostTheResultsAreTheSilentDefaults) {
    EXPECT_EQ(0, VelkoReachabilityX::ReturnNetworkStatus());
    EXPECT_FALSE(GameCenter::isSignedIn());
    // The default text is a single space, neither null nor empty, so callers can't detect a
    // missing account by testing for an empty string.
    EXPECT_STREQ(" ", GameCenter::getUserEmailAddress());
    EXPECT_STREQ(" ", GameCenter::getUserGPAuthToken());
}

TEST_F(HostWrappersTest, AnswersComeBackAndTextBuffersAreReused) {
    auto& host = HostRegistry::shared();
    host.add(kAds, "NetworkIsPresent", "()I", [](const auto&) { return HostResult::ofInt(2); });
    host.add(kGC, "isSignedIn", "()Z", [](const auto&) { return HostResult::ofBool(true); });
    std::string mail = "bride@example.com";
    // Captured by reference on purpose: assigning to mail later changes what the host answers on
    // the next call.
    host.add(kGC, "getUserEmailAddress", "()Ljava/lang/String;",
             [&](const auto&) { return HostResult::ofString(mail); });
    // A handler that answers with a Java null must give the same single space as having no handler
    // at all.
    host.add(kGC, "getUserGPAuthToken", "()Ljava/lang/String;",
             [](const auto&) { return HostResult::nullString(); });
    EXPECT_EQ(2, VelkoReachabilityX::ReturnNetworkStatus());
    EXPECT_TRUE(GameCenter::isSignedIn());
    const char* first = GameCenter::getUserEmailAddress();
    EXPECT_STREQ("bride@example.com", first);
    mail = "groom@example.com";
    const char* second = GameCenter::getUserEmailAddress();
    // EXPECT_EQ on two char pointers compares addresses, not texts. Both calls return the same
    // buffer, so a caller that wants to keep an address has to copy it before asking again.
    EXPECT_EQ(first, second);
    EXPECT_STREQ("groom@example.com", first);  // the first result is overwritten
    EXPECT_STREQ(" ", GameCenter::getUserGPAuthToken());
}

TEST_F(HostWrappersTest, AccountTextsAndSecretsNeverReachTheLog) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it has to be removed again before this test ends.
    lb::setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto& host = HostRegistry::shared();
    host.add(kGC, "getUserEmailAddress", "()Ljava/lang/String;",
             [](const auto&) { return HostResult::ofString("secret.person@example.com"); });
    host.add(kGC, "getUserGPAuthToken", "()Ljava/lang/String;",
             [](const auto&) { return HostResult::ofString("ya29.SECRET"); });
    GameCenter::getUserEmailAddress();
    GameCenter::getUserGPAuthToken();
    // The token and the secret enter the wrapper although only the placement goes on to the host,
    // so its own logging is the place where they could leak.
    PlayHavenX::PH_Initalize("PH-TOKEN", "PH-SECRET", "main_menu");
    ChartboostX::sharedChartboostX()->setAppSignature("CB-SIGNATURE");
    // Taken off before the loop, so the vector no longer changes while it is being read.
    lb::setLogSink(nullptr);
    for (const std::string& line : lines) {
        // Only the part before the @ is searched for, so a masked form such as "s***@example.com"
        // would be accepted.
        for (const char* secret : {"secret.person", "ya29.SECRET", "PH-TOKEN", "PH-SECRET", "CB-SIGNATURE"}) {
            EXPECT_EQ(std::string::npos, line.find(secret)) << line;
        }
    }
}

}  // namespace
