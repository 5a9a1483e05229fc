// The whole play-through with things going wrong around the game: a bad or missing server,
// damaged assets, a read-only disk, the process killed at any moment, and a clumsy finger.

#include <sys/mount.h>

#include "E2ESupport.h"

namespace e2e {
namespace {

class Fault : public ::testing::Test {
protected:
    Fault() : writable("e2e-w"), pictures("e2e-pic") {
        o.writable = writable.path;
        o.pictures = pictures.path;
    }
    TempDir writable, pictures;
    RunOptions o;
};

// --- server ---

struct ServerCase {
    const char* name;
    bool listening;
    GameServer::Mode mode;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class ServerFault : public Fault, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(ServerFault, PlayThroughStillReachesTheEnd) {
    const ServerCase& c = GetParam();
    std::unique_ptr<GameServer> server;
    if (c.listening) {
        server.reset(new GameServer(c.mode));
        o.serverUrl = server->baseUrl();
    } else {
        o.serverUrl = closedServerUrl();
    }
    const bool slow = c.listening && c.mode == GameServer::Mode::Slow;
    if (slow) {
        // The late answer comes while the child is busy with the facial; the saved copy's write
        // is traced, so the test sees when it lands.
        o.env["LACEBLOOM_KILL_AT_WRITE"] = "trace";
        o.killWhen = [&server](const std::string& line) {
            if (line == "autoplay: screen facial") server->release();
            return false;
        };
    }
    const GameRun run = runGame(o);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.screens(), kWholeMakeover);
    // A bad answer is never kept as the saved copy; a good late one is, and play goes on.
    const fs::path cache = writable.path / "ads.data";
    if (slow) {
        ASSERT_TRUE(fs::exists(cache)) << run.output;
        EXPECT_EQ(readWhole(cache), server->answer());
        const size_t released = run.output.find("autoplay: screen facial");
        const size_t saved = run.output.find("write-boundary: ads.data 1 renamed");
        const size_t finished = run.output.find("autoplay: screen final");
        ASSERT_NE(saved, std::string::npos) << run.output;
        EXPECT_LT(released, saved);
        EXPECT_LT(saved, finished) << "the answer came after play had ended";
    } else {
        EXPECT_FALSE(fs::exists(cache)) << readWhole(cache);
    }
}

INSTANTIATE_TEST_SUITE_P(E2E, ServerFault,
                         ::testing::Values(ServerCase{"Garbage", true, GameServer::Mode::Garbage},
                                           ServerCase{"EmptyBody", true, GameServer::Mode::Empty},
                                           ServerCase{"Slow", true, GameServer::Mode::Slow},
                                           ServerCase{"Absent", false, GameServer::Mode::Good}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- assets ---

struct AssetCase {
    const char* name;
    const char* file;  // under Images/
    bool garbage;      // replaced by garbage, else removed
};

void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name << " (" << c.file << ")"; }

class AssetFault : public Fault, public ::testing::WithParamInterface<AssetCase> {
protected:
    AssetFault() : resources("e2e-res") {}
    TempDir resources;
};

TEST_P(AssetFault, PlayThroughStillReachesTheEndAndNamesTheFile) {
    const AssetCase& c = GetParam();
    fs::copy(fs::path(LACEBLOOM_RESOURCE_ROOT) / "Images", resources.path / "Images", fs::copy_options::recursive);
    const fs::path target = resources.path / "Images" / c.file;
    ASSERT_TRUE(fs::exists(target)) << target;
    if (c.garbage) {
        static const char kGarbage[] = "\x89PNG not really\0\xff\xfe garbage";
        writeWhole(target, std::string(kGarbage, sizeof kGarbage - 1));
    } else {
        fs::remove(target);
    }
    GameServer server(GameServer::Mode::Good, resources.path / "Images");
    o.serverUrl = server.baseUrl();
    o.resources = resources.path;
    const GameRun run = runGame(o);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.screens(), kWholeMakeover);
    const std::string name = fs::path(c.file).filename().string();
    EXPECT_TRUE(run.has(name)) << "no log line names " << name << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    E2E, AssetFault,
    ::testing::Values(AssetCase{"PictureMissing", "3_MakeupScene/Towel.png", false},
                      AssetCase{"PictureGarbage", "4_Dressup scene/Frame.png", true},
                      AssetCase{"BackgroundGarbage", "0_MainMenuScene/background.png", true},
                      AssetCase{"SoundMissing", "Sounds/Menu.wav", false},
                      AssetCase{"SoundGarbage", "Sounds/Click.wav", true},
                      AssetCase{"FontMissing", "CrossPromoX/Vani.ttf", false},
                      AssetCase{"FontGarbage", "Fonts/Arial.ttf", true},
                      AssetCase{"ParticleMissing", "particles/sparkles.plist", false},
                      AssetCase{"ParticleGarbage", "particles/shower_particle 2.plist", true},
                      // Pictures the player has to press or drag: stand-ins take their place.
                      AssetCase{"ButtonMissing", "0_MainMenuScene/play.png", false},
                      AssetCase{"ToolGarbage", "2_FacialModeScene/3_PimplePopperScene/Pimple_popper.png", true},
                      // Files only the engine knows of: the default font, a particle's picture.
                      AssetCase{"DefaultFontMissing", "Fonts/Arial.ttf", false},
                      AssetCase{"ParticleTextureMissing", "particles/sparkle.png", false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- disk ---

TEST_F(Fault, ReadOnlyWritableFolderStillPlays) {
    GameServer server(GameServer::Mode::Good);
    o.serverUrl = server.baseUrl();
    o.unprivileged = true;
    ASSERT_EQ(::chmod(writable.path.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(pictures.path.c_str(), 0777), 0);
    const GameRun run = runGame(o);
    if (run.exitCode == 127 && run.output.empty()) GTEST_SKIP() << "the unprivileged user cannot run the program here";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.screens(), kWholeMakeover);
    EXPECT_TRUE(fs::is_empty(writable.path));
}

// A full disk: the writable folder is a tiny file system, filled up before the game starts.
TEST_F(Fault, FullDiskStillPlays) {
    const fs::path full = writable.path / "full";
    fs::create_directory(full);
    if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{full};
    {
        std::ofstream filler(full / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) filler.flush();
    }
    {
        std::ofstream probe(full / "probe", std::ios::binary);
        probe << std::string(4096, 'y') << std::flush;
        ASSERT_FALSE(probe.good()) << "the file system is not full";
    }
    fs::remove(full / "probe");
    GameServer server(GameServer::Mode::Good);
    o.serverUrl = server.baseUrl();
    o.writable = full;
    const GameRun run = runGame(o);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.screens(), kWholeMakeover);
    EXPECT_TRUE(run.has("Settings could not be written")) << run.output;
    // Whatever did get written must still be readable by the next start.
    std::map<std::string, std::string> settings;
    if (fs::exists(full / "settings.txt")) {
        EXPECT_TRUE(readSettings(full / "settings.txt", settings)) << readWhole(full / "settings.txt");
    }
    if (fs::exists(full / "ads.data")) {
        EXPECT_TRUE(isJson(readWhole(full / "ads.data")));
    }
}

// Killed at many points of a play-through (after the n-th line of its output, spread over the
// whole run: start-up, the answer's save, play), the game leaves files that the next start
// reads, and the next start plays on with what was kept.
TEST_F(Fault, KilledAnywhereLeavesReadableFiles) {
    GameServer server(GameServer::Mode::Good);
    o.serverUrl = server.baseUrl();
    o.env["LACEBLOOM_KILL_AT_WRITE"] = "trace";
    size_t total = 0;
    {
        TempDir probe("e2e-probe");
        RunOptions whole = o;
        whole.writable = probe.path;
        const GameRun run = runGame(whole);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        total = static_cast<size_t>(std::count(run.output.begin(), run.output.end(), '\n'));
    }
    std::vector<size_t> points = {3, 12, 25, 40, 60, 90, 130, 180};
    for (int tenth = 1; tenth < 10; ++tenth) points.push_back(total * static_cast<size_t>(tenth) / 10);
    std::sort(points.begin(), points.end());
    for (size_t lines : points) {
        SCOPED_TRACE("killed after line " + std::to_string(lines) + " of " + std::to_string(total));
        size_t seen = 0;
        o.killWhen = [&seen, lines](const std::string&) { return ++seen >= lines; };
        const GameRun killed = runGame(o);
        if (killed.killed) {
            EXPECT_EQ(killed.signal, SIGKILL);
        }
        // Absent is a result too: only while no write of the file had finished (in this run or
        // an earlier one).
        std::map<std::string, std::string> settings;
        expectSettingsWholeOrUnwritten(killed, writable.path, settings);
        const fs::path cache = writable.path / "ads.data";
        if (fs::exists(cache)) {
            EXPECT_EQ(readWhole(cache), server.answer());
        } else {
            EXPECT_EQ(completedWritesOf(killed, "ads.data"), 0u);
        }
    }
    o.killWhen = nullptr;
    const GameRun run = runGame(o);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.screens(), kWholeMakeover);
    EXPECT_FALSE(run.has("moved aside")) << run.output;
    EXPECT_EQ(readWhole(writable.path / "ads.data"), server.answer());
}

// A daily-bonus unlock, once delivered, survives a kill at once after it, and is not delivered
// twice.
TEST_F(Fault, KilledAfterTheDailyRewardKeepsTheUnlock) {
    GameServer server(GameServer::Mode::Good);
    o.serverUrl = server.baseUrl();
    ASSERT_EQ(runGame(o).exitCode, 0);
    const fs::path file = writable.path / "settings.txt";
    // The reminder is scheduled as soon as the main menu, built behind the splash, has delivered
    // the reward: the earliest line after it.
    for (const char* point : {"desktop host: AdsHandler.VN_setupLocalNotifications", "autoplay: tap DailyBonus/Popup/okay.png"}) {
        SCOPED_TRACE(point);
        std::map<std::string, std::string> before;
        ASSERT_TRUE(readSettings(file, before));
        const int unlocked = std::atoi(before["DLB_CCDefaults_Key_UnlockIndex"].c_str());
        setSetting(file, "DLB_CCDefaults_Key_LastOpened",
                   std::to_string(std::atoll(before["DLB_CCDefaults_Key_LastOpened"].c_str()) - 24LL * 3600 * 1000));
        o.killWhen = [point](const std::string& line) { return line.rfind(point, 0) == 0; };
        const GameRun killed = runGame(o);
        ASSERT_TRUE(killed.killed) << killed.output;
        std::map<std::string, std::string> after;
        ASSERT_TRUE(readSettings(file, after));
        EXPECT_EQ(after["DLB_CCDefaults_Key_UnlockIndex"], std::to_string(unlocked + 1));
        // The same day again: nothing more to deliver, the unlock still there.
        o.killWhen = nullptr;
        const GameRun next = runGame(o);
        ASSERT_EQ(next.exitCode, 0) << next.output;
        EXPECT_FALSE(next.has("autoplay: tap DailyBonus/Popup/okay.png"));
        ASSERT_TRUE(readSettings(file, after));
        EXPECT_EQ(after["DLB_CCDefaults_Key_UnlockIndex"], std::to_string(unlocked + 1));
    }
}

// --- touch abuse ---

// Random taps, drags and back/menu keys, some on every screen, under several seeds (more than
// forty thousand in all); after each screen's share the autoplay must still find its way to
// the end from wherever the monkey left the game.
class Monkey : public Fault, public ::testing::WithParamInterface<unsigned long> {};

TEST_P(Monkey, NeverCrashesOrStrandsTheGame) {
    GameServer server(GameServer::Mode::Good);
    o.serverUrl = server.baseUrl();
    o.extraArgs = {"--monkey", std::to_string(GetParam()) + ":2500"};
    const GameRun run = runGame(o);
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 20000 ? run.output.size() - 20000 : 0);
    EXPECT_GE(run.monkeyEvents(), 5000);
    const std::string screens = run.screens();
    for (const char* screen : {"play-game", "main menu", "character selection", "facial", "makeup", "dress-up", "final"})
        EXPECT_NE(screens.find(screen), std::string::npos) << screen << " never reached: " << screens;
    std::map<std::string, std::string> settings;
    ASSERT_TRUE(readSettings(writable.path / "settings.txt", settings));
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(20261223ul, 7ul, 1234ul, 99ul, 31337ul),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace e2e
