// The per-build settings file: the packaged values have the forms the services expect, the
// server address can be overridden from the environment, and bad input falls back to defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "engine/FileUtils.h"

#include "BuildConfig.h"
#include "SpineTestSupport.h"

namespace {

// Starts each of its tests from the packaged settings with no address override. The settings
// object is shared by the whole process, so whatever an earlier test loaded has to be replaced
// here.
class PackagedBuildConfig : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("LACEBLOOM_SERVER_URL");
        lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
        // A failed assertion here keeps the test body from running against settings that were not
        // read.
        ASSERT_TRUE(BuildConfig::shared().reload());
    }
};

struct FormCase {
    const char* key;
    const char* pattern;
};

// Checks the shape of the values, not the values themselves, so they can be changed without
// touching the test. The whole value must match its pattern, and a failure names the key through
// the trace.
TEST_F(PackagedBuildConfig, ValuesHaveTheirForms) {
    const FormCase cases[] = {
        {"analyticsTrackingId", "UA-[0-9]{8}-[0-9]{2}"},
        {"gameKey", "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"},
        {"serverBaseUrl", "https://[a-z0-9.-]+(:[0-9]+)?"},
        {"adMobBannerUnitId", "[0-9a-f]{15}"},
        {"leadboltSectionId", "[0-9]{9}"},
        {"inMobiAppId", "[0-9a-f]{32}"},
        {"chartboostAppId", "[0-9a-f]{24}"},
        {"chartboostAppSignature", "[0-9a-f]{40}"},
        {"adColonyAppId", ".{15}"},
        {"vungleAppId", ".{16}"},
        {"playHavenToken", "[0-9a-f]{32}"},
        {"playHavenSecret", "[0-9a-f]{32}"},
        {"privacyPolicyLink", "https://.+"},
        {"supportEmail", "[^@ ]+@[^@ ]+\\.[a-z]+"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(std::regex_match(BuildConfig::shared().getString(c.key), std::regex(c.pattern)));
    }
    // These are read as numbers, and the two limits below amount to exactly nine digits with no
    // leading zero.
    for (const char* key : {"inMobiInterstitialSlotId", "inMobiBannerSlotLarge",
                            "inMobiBannerSlotMedium", "inMobiBannerSlotSmall", "heyzapOption"}) {
        SCOPED_TRACE(key);
        int value = BuildConfig::shared().getInt(key);
        EXPECT_GE(value, 100000000);
        EXPECT_LE(value, 999999999);
    }
    std::string share = BuildConfig::shared().getString("shareText");
    // Two line breaks split the text into three parts.
    EXPECT_EQ(std::count(share.begin(), share.end(), '\n'), 2);
}

TEST_F(PackagedBuildConfig, TenBuiltInGamesWithStoreLinksAndIcons) {
    auto games = BuildConfig::shared().getBuiltInGames();
    ASSERT_EQ(games.size(), 10u);
    for (const auto& game : games) {
        SCOPED_TRACE(game.name);
        EXPECT_FALSE(game.name.empty());
        EXPECT_EQ(game.marketUrl, "market://details?id=" + game.packageName);
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test.
        EXPECT_EQ(game.icon.rfind("CrossPromoX/", 0), 0u);
    }
}

// The override reaches both ways of asking for the address, without a reload, and loses its
// trailing slash. A variable that is set but empty counts as absent, so the packaged address comes
// back.
TEST_F(PackagedBuildConfig, EnvironmentOverridesTheServerAddress) {
    std::string packaged = BuildConfig::shared().getServerUrl();
    setenv("LACEBLOOM_SERVER_URL", "http://127.0.0.1:8123/", 1);
    EXPECT_EQ(BuildConfig::shared().getServerUrl(), "http://127.0.0.1:8123");
    EXPECT_EQ(BuildConfig::shared().getString("serverBaseUrl"), "http://127.0.0.1:8123");
    setenv("LACEBLOOM_SERVER_URL", "", 1);
    EXPECT_EQ(BuildConfig::shared().getServerUrl(), packaged);
    unsetenv("LACEBLOOM_SERVER_URL");
}

// A number is not turned into text, so "name" gives the default. Text is turned into a number when
// the whole of it is one: "12" reads as 12, while "12x" gives the default instead of 12. The list
// entry that has just an icon is dropped, and the store link of the other is built from its
// package name.
TEST(BuildConfigInput, MissingKeysAndWrongTypesGiveTheDefaults) {
    ASSERT_TRUE(BuildConfig::shared().loadFromString(
        R"({"name": 5, "count": "12", "bad": "12x", "flag": true, "builtInGames": [{"icon": "x.png"}, {"name": "A", "packageName": "p.q"}]})"));
    EXPECT_EQ(BuildConfig::shared().getString("name", "dflt"), "dflt");
    EXPECT_EQ(BuildConfig::shared().getString("absent", "dflt"), "dflt");
    EXPECT_EQ(BuildConfig::shared().getInt("count", -1), 12);
    EXPECT_EQ(BuildConfig::shared().getInt("bad", -1), -1);
    EXPECT_TRUE(BuildConfig::shared().getBool("flag"));
    auto games = BuildConfig::shared().getBuiltInGames();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].marketUrl, "market://details?id=p.q");
    // Puts the packaged settings back, since the text loaded above would otherwise stay in the
    // shared object for later tests.
    lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
    BuildConfig::shared().reload();
}

// The text stops after a comma, so it cannot be parsed. The pair before the break must not be kept
// as a setting, and the log must mention the failure without repeating the value.
TEST(BuildConfigInput, BrokenTextIsReportedWithoutItsContent) {
    spine_test::LogCapture log;
    EXPECT_FALSE(BuildConfig::shared().loadFromString(R"({"playHavenSecret": "abcdef0123456789", )"));
    EXPECT_EQ(BuildConfig::shared().getString("playHavenSecret", "none"), "none");
    EXPECT_GE(log.lines().size(), 1u);
    EXPECT_EQ(log.countContaining("abcdef0123456789"), 0u);
    EXPECT_TRUE(BuildConfig::isSecretKey("playHavenSecret"));
    EXPECT_FALSE(BuildConfig::isSecretKey("gameKey"));
    lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
    BuildConfig::shared().reload();
}

// Settings asked for before the resource folder is set (nothing found there) are read again
// once it is, instead of keeping the defaults for the rest of the process.
TEST(BuildConfigFolder, ChangingTheResourceFolderReadsTheSettingsAgain) {
    // A new folder without a settings file, so the first lookup finds nothing and gives an empty
    // string.
    spine_test::TempWritableFolder empty;
    lb::FileUtils& files = lb::FileUtils::shared();
    files.setResourceRoot(empty.path());
    EXPECT_EQ(BuildConfig::shared().getString("privacyPolicyLink"), "");
    files.setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
    EXPECT_EQ(BuildConfig::shared().getString("privacyPolicyLink"), "https://www.kippettogames.com/privacy");
    // Settings given as text stay until the next reload, whatever the folder.
    ASSERT_TRUE(BuildConfig::shared().loadFromString("{\"privacyPolicyLink\": \"https://example.org/p\"}"));
    // Moving to a folder without settings would empty the value if the text were treated like a
    // file that had been read.
    files.setResourceRoot(empty.path());
    EXPECT_EQ(BuildConfig::shared().getString("privacyPolicyLink"), "https://example.org/p");
    files.setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
    ASSERT_TRUE(BuildConfig::shared().reload());
}

}  // namespace
