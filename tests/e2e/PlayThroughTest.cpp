// The whole game played by the desktop program's autoplay, headless, on three days in a row.

#include "E2ESupport.h"

namespace e2e {
namespace {

constexpr int64_t kDay = 24LL * 60 * 60 * 1000;

// Analytics of one run: the records appended since `before` records.
std::vector<std::string> since(const fs::path& writable, size_t before) {
    std::vector<std::string> all = analytics(writable);
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
}

// Moves the daily bonus's "last opened" a day back, as if the child came back the next day.
void nextDay(const fs::path& settings) {
    std::map<std::string, std::string> values;
    ASSERT_TRUE(readSettings(settings, values));
    const int64_t last = std::atoll(values["DLB_CCDefaults_Key_LastOpened"].c_str());
    ASSERT_GT(last, 0);
    setSetting(settings, "DLB_CCDefaults_Key_LastOpened", std::to_string(last - kDay));
}

// The records every whole makeover sends, in order.
const std::vector<std::string> kMakeoverRecords = {
    "screen|Character Selection",         "event|Game_Play|Selection|GirlOne",
    "screen|Makeup Screen",               "event|Engagement|Button|shirt",
    "event|Engagement|Button|jeans",      "event|Engagement|Button|shoe",
    "screen|Makeover Screen",             "screen|Final Screen",
    "event|Networking|Button|Replay",     "screen|Character Selection",
};

TEST(PlayThrough, ThreeDaysAgainstTheGameServer) {
    TempDir writable("e2e-w"), pictures("e2e-pic");
    GameServer server(GameServer::Mode::Good);
    RunOptions o;
    o.writable = writable.path;
    o.pictures = pictures.path;
    o.serverUrl = server.baseUrl();

    // Day one: first start, privacy accepted, no reward, no rate-us offer yet.
    GameRun day1 = runGame(o);
    ASSERT_EQ(day1.exitCode, 0) << day1.output;
    EXPECT_EQ(day1.screens(), kWholeMakeover);
    EXPECT_TRUE(day1.has("autoplay: tap VelkoParentalControls/ppx_accept.png")) << day1.output;
    std::vector<std::string> records = since(writable.path, 0);
    std::vector<std::string> expected = {"start|UA-54646698-61", "screen|Home Screen", "screen|CrossPromoX Scene",
                                         "event|CrossPromoX|Scene>PlayNow|Clicked", "event|Game_Play|Button|Play"};
    expected.insert(expected.end(), kMakeoverRecords.begin(), kMakeoverRecords.end());
    EXPECT_TRUE(inOrder(records, expected));
    EXPECT_EQ(countOf(records, "event|Viral|Auto|Rate Us"), 0u);
    for (const std::string& r : records) EXPECT_EQ(r.find("Daily Bonus"), std::string::npos) << r;

    // Host calls: the reminder on the first session, the game-start interstitial once the
    // selection is up, the game-end one on the final screen; no rating, no sharing.
    const std::vector<std::string> calls = day1.hostCalls();
    EXPECT_TRUE(inOrder(calls, {"AdsHandler.VN_setupLocalNotifications(", "AdsHandler.adMobPresentInterstaial()"}))
        << day1.output;
    for (const std::string& c : calls) {
        EXPECT_EQ(c.find("rateApp"), std::string::npos) << c;
        EXPECT_EQ(c.find("viralShare"), std::string::npos) << c;
    }

    // The server was asked once, with the game's key; every promoted game's icon was fetched.
    EXPECT_EQ(server.count("/rest/game/impl/"), 1u);
    const auto icons = server.icons();
    EXPECT_EQ(server.count("/icons/"), icons.size());

    // Files left behind: the settings, the saved answer, one icon per promoted game and the
    // analytics; nothing else.
    std::map<std::string, std::string> settings;
    ASSERT_TRUE(readSettings(writable.path / "settings.txt", settings));
    EXPECT_EQ(settings["VelkoPrivacyPolicy"], "true");
    EXPECT_EQ(settings["isAfterFirstSession"], "true");
    EXPECT_EQ(settings["DLB_CCDefaults_Key_UnlockIndex"], "0");
    EXPECT_EQ(readWhole(writable.path / "ads.data"), server.answer());
    std::vector<std::string> left, wanted = {"ads.data", "analytics.jsonl", "settings.txt"};
    for (const auto& [name, bytes] : icons) {
        wanted.push_back(name + ".png");
        const std::string saved = readWhole(writable.path / (name + ".png"));
        EXPECT_EQ(saved.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
    }
    for (const auto& entry : fs::directory_iterator(writable.path)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(left, wanted);
    EXPECT_FALSE(fs::exists(pictures.path / "Lacebloom")) << "no photo was asked for";

    // Later processes: the same day again (no reward), then days two and three (a reward each
    // day, unlocked in order). The automatic rate-us offer comes in the second process only: a
    // process whose main menu delivers a reward leaves the "after first session" check out, so
    // it offers nothing and arms the offer again.
    struct Later {
        const char* name;
        bool nextDay;
        bool rateUs;
        const char* unlockIndex;
    } const later[] = {{"day 1, second process", false, true, "0"},
                       {"day 2", true, false, "1"},
                       {"day 3", true, false, "2"}};
    for (const Later& l : later) {
        SCOPED_TRACE(l.name);
        if (l.nextDay) nextDay(writable.path / "settings.txt");
        const size_t before = analytics(writable.path).size();
        GameRun run = runGame(o);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.screens(), kWholeMakeover);
        EXPECT_EQ(run.has("autoplay: tap DailyBonus/Popup/okay.png"), l.nextDay) << run.output;
        EXPECT_FALSE(run.has("autoplay: tap VelkoParentalControls/ppx_accept.png")) << "privacy asked again";
        records = since(writable.path, before);
        size_t unlocked = 0;
        for (const std::string& r : records) unlocked += r.rfind("event|Daily Bonus|Unlocked|", 0) == 0;
        EXPECT_EQ(unlocked, l.nextDay ? 1u : 0u);
        EXPECT_TRUE(inOrder(records, kMakeoverRecords));
        EXPECT_EQ(run.has("desktop host: AdsHandler.rateApp(\"\")"), l.rateUs);
        EXPECT_EQ(countOf(records, "event|Viral|Auto|Rate Us"), l.rateUs ? 1u : 0u);
        ASSERT_TRUE(readSettings(writable.path / "settings.txt", settings));
        EXPECT_EQ(settings["DLB_CCDefaults_Key_UnlockIndex"], l.unlockIndex);
    }
    EXPECT_EQ(server.count("/rest/game/impl/"), 4u);
}

// --days-later N: each start is as if N days had passed since the last visit, so the next day's
// reward shows at once, without touching the clock or the files.
TEST(PlayThrough, DaysLaterShowsTheNextDaysReward) {
    TempDir writable("e2e-days");
    RunOptions o;
    o.writable = writable.path;
    o.serverUrl = closedServerUrl();
    // Offline, twenty seconds of play reach the main menu (where the reward is given) whatever
    // the speed of the machine.
    o.extraArgs = {"--offline", "--frames", "1200"};
    GameRun first = runGame(o);
    ASSERT_GE(first.exitCode, 0) << first.output;
    EXPECT_NE(first.screens().find("main menu"), std::string::npos) << first.output;
    struct Later {
        const char* days;
        bool reward;
        const char* unlockIndex;
    } const later[] = {{"0", false, "0"}, {"1", true, "1"}, {"1", true, "2"}};
    for (const Later& l : later) {
        SCOPED_TRACE(std::string("--days-later ") + l.days);
        RunOptions again = o;
        again.extraArgs.insert(again.extraArgs.end(), {"--days-later", l.days});
        const size_t before = analytics(writable.path).size();
        GameRun run = runGame(again);
        ASSERT_GE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.screens().find("main menu"), std::string::npos) << run.output;
        size_t unlocked = 0;
        for (const std::string& r : since(writable.path, before)) unlocked += r.rfind("event|Daily Bonus|Unlocked|", 0) == 0;
        EXPECT_EQ(unlocked, l.reward ? 1u : 0u);
        std::map<std::string, std::string> settings;
        ASSERT_TRUE(readSettings(writable.path / "settings.txt", settings));
        EXPECT_EQ(settings["DLB_CCDefaults_Key_UnlockIndex"], l.unlockIndex);
    }
    // A count that is not one is refused before anything starts.
    for (const char* bad : {"-1", "two", "", "36501"}) {
        RunOptions wrong = o;
        wrong.extraArgs = {"--days-later", bad};
        GameRun run = runGame(wrong);
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_TRUE(run.has("--days-later wants a count of days")) << run.output;
    }
}

// The autoplay at the phone and tablet shapes sold today, from 9:20 to 3:4: it finds every
// button and tool where the screen shows them and reaches the final screen.
class AtShape : public ::testing::TestWithParam<const char*> {};

TEST_P(AtShape, AutoplayReachesTheFinalScreen) {
    TempDir writable("e2e-shape");
    RunOptions o;
    o.writable = writable.path;
    o.serverUrl = closedServerUrl();
    o.extraArgs = {"--size", GetParam(), "--autoplay-speed", "8"};
    GameRun run = runGame(o);
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 6000 ? run.output.size() - 6000 : 0);
    EXPECT_EQ(run.screens(), kWholeMakeover);
}

INSTANTIATE_TEST_SUITE_P(E2E, AtShape,
                         ::testing::Values("720x1600", "1080x2400", "540x960", "800x1280", "768x1024", "1080x1920"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace e2e
