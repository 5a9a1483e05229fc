// The game killed at every boundary of every file write of a play-through (the settings, the
// saved answer "ads.data", the icons), once from a fresh install and once on a day with a reward
// due. Whatever the moment, the files left are whole: the settings readable (or not there yet,
// when no write of them had finished), "ads.data" the old or the new answer, never a mix, the
// reward's time and index together, and after one more start the unlock given exactly once.
// The "queued" cases kill the game as it hands a write to its writer while the disk is slow, so
// that several earlier writes are still in line, not done: those are lost, never a file.

#include "E2ESupport.h"

namespace e2e {
namespace {

struct KillCase {
    const char* name;
    const char* stage;
    bool rewardDue;  // a prepared install, a day after its last reward; else a fresh one
    int writeDelayMs = 0;  // each write waits this long after its begin (a slow disk)
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KilledAtAWrite : public ::testing::TestWithParam<KillCase> {
protected:
    KilledAtAWrite() : prepared("e2e-kill-prep"), writable("e2e-kill-w"), pictures("e2e-kill-pic"), server(GameServer::Mode::Good) {
        o.serverUrl = server.baseUrl();
        o.pictures = pictures.path;
        o.env["LACEBLOOM_KILL_AT_WRITE"] = "trace";
        if (GetParam().writeDelayMs > 0) o.env["LACEBLOOM_WRITE_DELAY_MS"] = std::to_string(GetParam().writeDelayMs);
    }

    // Copies the prepared folder (or nothing) into the run's writable folder.
    void startFrom() {
        fs::remove_all(writable.path);
        fs::create_directories(writable.path);
        if (GetParam().rewardDue)
            for (const auto& entry : fs::directory_iterator(prepared.path))
                fs::copy(entry.path(), writable.path / entry.path().filename(), fs::copy_options::recursive);
    }

    TempDir prepared, writable, pictures;
    GameServer server;
    RunOptions o;
};

TEST_P(KilledAtAWrite, LeavesWholeFilesAndKeepsTheUnlock) {
    const KillCase& c = GetParam();
    // An old saved answer that differs from the one the server gives now.
    const std::string oldAnswer = "{\"crossPromoMode\":false," + server.answer().substr(1);
    std::map<std::string, std::string> before;
    if (c.rewardDue) {
        o.writable = prepared.path;
        ASSERT_EQ(runGame(o).exitCode, 0);
        ASSERT_TRUE(readSettings(prepared.path / "settings.txt", before));
        before["DLB_CCDefaults_Key_LastOpened"] =
            std::to_string(std::atoll(before["DLB_CCDefaults_Key_LastOpened"].c_str()) - 24LL * 3600 * 1000 - 60000);
        setSetting(prepared.path / "settings.txt", "DLB_CCDefaults_Key_LastOpened", before["DLB_CCDefaults_Key_LastOpened"]);
        writeWhole(prepared.path / "ads.data", oldAnswer);
    }
    o.writable = writable.path;

    // The whole run once, traced, to learn its writes.
    startFrom();
    const GameRun traced = runGame(o);
    ASSERT_EQ(traced.exitCode, 0) << traced.output;
    ASSERT_FALSE(boundariesIn(traced).empty()) << "no write traced: the program was built without LACEBLOOM_TEST_HOOKS";
    std::vector<Boundary> points;
    for (const Boundary& b : boundariesIn(traced))
        if (b.stage == c.stage) points.push_back(b);
    ASSERT_GE(completedWritesOf(traced, "settings.txt"), 1u);
    ASSERT_EQ(completedWritesOf(traced, "ads.data"), 1u) << traced.output;
    if (c.rewardDue) {
        ASSERT_TRUE(traced.has("autoplay: tap DailyBonus/Popup/okay.png")) << traced.output;
    }

    for (const Boundary& point : points) {
        SCOPED_TRACE("killed at " + point.name());
        startFrom();
        o.env["LACEBLOOM_KILL_AT_WRITE"] = point.name();
        const GameRun killed = runGame(o);
        o.env["LACEBLOOM_KILL_AT_WRITE"] = "trace";
        // (A run whose writes came in another order may not reach the point; its files are
        // checked all the same.)
        if (point.file == "settings.txt" || point.file == "ads.data") {
            EXPECT_EQ(killed.signal, SIGKILL) << "the run never reached the point";
        } else if (killed.signal) {
            EXPECT_EQ(killed.signal, SIGKILL);
        }

        // Settings: readable, or absent only while none of their writes had finished.
        const fs::path settingsFile = writable.path / "settings.txt";
        std::map<std::string, std::string> after;
        expectSettingsWholeOrUnwritten(killed, writable.path, after);
        if (c.rewardDue) {
            EXPECT_TRUE(fs::exists(settingsFile));
        }
        // The saved answer: the old or the new one, whole; the new one once its write finished.
        const fs::path cache = writable.path / "ads.data";
        const bool newAnswerWritten = completedWritesOf(killed, "ads.data") > 0;
        if (!fs::exists(cache)) {
            EXPECT_FALSE(c.rewardDue || newAnswerWritten);
        } else {
            const std::string text = readWhole(cache);
            if (newAnswerWritten || !c.rewardDue)
                EXPECT_EQ(text, server.answer());
            else
                EXPECT_TRUE(text == oldAnswer || text == server.answer()) << text.substr(0, 200);
        }
        // The reward's time and index are stored together or not at all.
        if (c.rewardDue) {
            const int index = std::atoi(before["DLB_CCDefaults_Key_UnlockIndex"].c_str());
            const bool newIndex = after["DLB_CCDefaults_Key_UnlockIndex"] == std::to_string(index + 1);
            const bool sameIndex = after["DLB_CCDefaults_Key_UnlockIndex"] == std::to_string(index);
            EXPECT_TRUE(newIndex || sameIndex) << after["DLB_CCDefaults_Key_UnlockIndex"];
            const bool newTime = std::atoll(after["DLB_CCDefaults_Key_LastOpened"].c_str()) >
                                 std::atoll(before["DLB_CCDefaults_Key_LastOpened"].c_str());
            EXPECT_EQ(newTime, newIndex) << "time " << after["DLB_CCDefaults_Key_LastOpened"] << ", index "
                                         << after["DLB_CCDefaults_Key_UnlockIndex"];

            // The next start gives the unlock if the kill took it, and never a second one. (An
            // icon's write comes before the reward, and the start after it is a reward day like
            // any other: those are left out to keep the test short.)
            if (point.file != "settings.txt" && point.file != "ads.data") continue;
            const GameRun next = runGame(o);
            ASSERT_EQ(next.exitCode, 0) << next.output;
            EXPECT_EQ(next.screens(), kWholeMakeover);
            ASSERT_TRUE(readSettings(settingsFile, after));
            EXPECT_EQ(after["DLB_CCDefaults_Key_UnlockIndex"], std::to_string(index + 1));
            EXPECT_EQ(next.has("autoplay: tap DailyBonus/Popup/okay.png"), sameIndex);
            for (const auto& entry : fs::directory_iterator(writable.path))
                EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                    << "left behind: " << entry.path();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(E2E, KilledAtAWrite,
                         ::testing::Values(KillCase{"FreshBegin", "begin", false}, KillCase{"FreshHalf", "half", false},
                                           KillCase{"FreshSynced", "synced", false},
                                           KillCase{"FreshRenamed", "renamed", false},
                                           KillCase{"RewardDueBegin", "begin", true},
                                           KillCase{"RewardDueHalf", "half", true},
                                           KillCase{"RewardDueSynced", "synced", true},
                                           KillCase{"RewardDueRenamed", "renamed", true},
                                           KillCase{"FreshQueued", "queued", false, 150},
                                           KillCase{"RewardDueQueued", "queued", true, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run that ends while its writes wait in line (a slow disk, the run stopped after a few
// seconds of play, the server's answer handled as the program closes) writes every one of them
// before it exits: each write handed in is renamed into place.
TEST(E2E, EndingARunWritesWhatIsStillInLine) {
    TempDir writable("e2e-end-w"), pictures("e2e-end-pic");
    GameServer server(GameServer::Mode::Good);
    RunOptions o;
    o.writable = writable.path;
    o.pictures = pictures.path;
    o.serverUrl = server.baseUrl();
    o.env["LACEBLOOM_KILL_AT_WRITE"] = "trace";
    o.env["LACEBLOOM_WRITE_DELAY_MS"] = "250";
    o.extraArgs = {"--frames", "300"};
    const GameRun run = runGame(o);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 3) << "the autoplay stops short of the end: " << run.output;
    std::map<std::string, int> queued, renamed;
    for (const Boundary& b : boundariesIn(run)) {
        if (b.stage == "queued") ++queued[b.file];
        if (b.stage == "renamed") ++renamed[b.file];
    }
    EXPECT_GE(queued["settings.txt"], 1);
    EXPECT_EQ(renamed, queued);
    std::map<std::string, std::string> settings;
    EXPECT_TRUE(readSettings(writable.path / "settings.txt", settings));
    // (The answer may come too late for this short run; when it came, it is kept.)
    if (queued["ads.data"] > 0) {
        EXPECT_EQ(readWhole(writable.path / "ads.data"), server.answer());
    }
}

}  // namespace
}  // namespace e2e
