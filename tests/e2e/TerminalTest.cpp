// What a person at the terminal sees of the desktop program: a few lines (where things are kept,
// real problems, the outcome), the whole log in a file, and no wait on the splash.

#include "E2ESupport.h"

namespace e2e {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(Terminal, ShowsAFewLinesAndTheLogGoesToAFile) {
    TempDir writable("term");
    GameServer server(GameServer::Mode::Garbage);  // the server client's "error:" lines too
    RunOptions o;
    o.writable = writable.path;
    o.serverUrl = server.baseUrl();
    o.verbose = false;
    const GameRun run = runGame(o);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = splitLines(run.output);
    EXPECT_LE(lines.size(), 4u) << run.output;
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("lacebloom: ", 0), 0u) << line;
    EXPECT_TRUE(run.has("lacebloom.log")) << run.output;
    EXPECT_TRUE(run.has(writable.path.string())) << run.output;
    EXPECT_TRUE(run.has("lacebloom: autoplay: 1 makeover(s)")) << run.output;

    const std::string log = readWhole(writable.path / "lacebloom.log");
    EXPECT_NE(log.find("SDK::Http Response Game Implementation"), std::string::npos);
    EXPECT_NE(log.find("error: on line"), std::string::npos) << "standard error belongs in the log";
    EXPECT_NE(log.find("autoplay: screen final"), std::string::npos);
}

TEST(Terminal, ARealProblemIsShownOnce) {
    // The progress cannot be saved (a folder the player may not write, but whose log file is
    // writable): every save fails, the terminal says so once.
    TempDir writable("term-problem");
    writeWhole(writable.path / "lacebloom.log", "");
    ASSERT_EQ(::chmod((writable.path / "lacebloom.log").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(writable.path.c_str(), 0555), 0);
    RunOptions o;
    o.writable = writable.path;
    o.serverUrl = closedServerUrl();
    o.verbose = false;
    o.unprivileged = true;
    const GameRun run = runGame(o);
    if (run.exitCode == 127 && run.output.empty()) GTEST_SKIP() << "the unprivileged user cannot run the program here";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    size_t shown = 0;
    for (const std::string& line : splitLines(run.output)) shown += line.find("Settings could not be written") != std::string::npos;
    EXPECT_EQ(shown, 1u) << run.output;
    size_t logged = 0;
    for (const std::string& line : splitLines(readWhole(writable.path / "lacebloom.log")))
        logged += line.find("Settings could not be written") != std::string::npos;
    EXPECT_GT(logged, 1u);
}

// The desktop has no games account and says so at once, as a phone without one: the server is
// asked two seconds into the splash, not at its eight-second fall-back.
TEST(Terminal, TheSplashDoesNotWaitForASignInThatNeverComes) {
    TempDir writable("term-splash");
    RunOptions o;
    o.writable = writable.path;
    o.serverUrl = closedServerUrl();
    o.extraArgs = {"--frames", "300"};  // five seconds of play
    const GameRun run = runGame(o);
    EXPECT_TRUE(run.has("GPS>> status failed")) << run.output.substr(0, 3000);
    EXPECT_TRUE(run.has("SDK::TEST::initiateVelkoGRPSDK()")) << "the server was not asked within five seconds";
}

}  // namespace
}  // namespace e2e
