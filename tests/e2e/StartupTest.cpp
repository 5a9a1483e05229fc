// Start-up: the first frame shows the splash alone, and what it does not show (the main menu
// behind it, the menu's music and so the sound library, HTTP) starts after it. A program that
// quits in any of the first frames, with that work still under way, ends cleanly.

#include "E2ESupport.h"

namespace e2e {
namespace {

TEST(Startup, TheMainMenuIsBuiltAfterTheFirstFrameAndAnEarlyQuitIsClean) {
    for (int frames : {1, 2, 3, 10}) {
        SCOPED_TRACE("quit after frame " + std::to_string(frames));
        TempDir writable("startup");
        RunOptions o;
        o.writable = writable.path;
        o.serverUrl = closedServerUrl();
        o.extraArgs = {"--frames", std::to_string(frames)};
        const GameRun run = runGame(o);
        // Ended by the frame count: the autoplay's "not finished" status, no signal.
        ASSERT_EQ(run.exitCode, 3) << run.output;
        const size_t presented = run.output.find("lacebloom: first frame presented");
        ASSERT_NE(presented, std::string::npos) << run.output;
        // A first run's main menu schedules the reminder as it is built: after the first frame.
        const size_t menu = run.output.find("AdsHandler.VN_setupLocalNotifications");
        if (frames == 1) {
            EXPECT_EQ(menu, std::string::npos) << run.output;
        } else {
            ASSERT_NE(menu, std::string::npos) << run.output;
            EXPECT_GT(menu, presented);
        }
        EXPECT_FALSE(run.has("Sanitizer")) << run.output;
    }
}

}  // namespace
}  // namespace e2e
