#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/BackgroundWork.h"
#include "engine/Director.h"
#include "support/EngineFixture.h"

namespace {

using lb::BackgroundWork;

void waitForBackgroundWork() {
    for (int i = 0; i < 4000 && BackgroundWork::pendingCount() > 0; ++i) {
        lb::Director::shared().drainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(BackgroundWork::pendingCount(), 0u);
}

class BackgroundWorkTest : public lbtest::EngineFixture {};

// The work runs away from the main thread (where the build has threads), its completion on the
// main thread, later, never from inside run(), and completions keep the order of the jobs.
TEST_F(BackgroundWorkTest, WorkRunsAwayFromTheMainThreadAndCompletesOnIt) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> workThreads(3);
    std::vector<int> finished;
    bool insideRun = false;
    for (int i = 0; i < 3; ++i) {
        insideRun = true;
        BackgroundWork::run([&workThreads, i] { workThreads[size_t(i)] = std::this_thread::get_id(); },
                            [&, i, main] {
                                EXPECT_FALSE(insideRun);
                                EXPECT_EQ(std::this_thread::get_id(), main);
                                finished.push_back(i);
                            });
        insideRun = false;
    }
    EXPECT_EQ(BackgroundWork::pendingCount(), 3u);
    waitForBackgroundWork();
    EXPECT_EQ(finished, (std::vector<int>{0, 1, 2}));
    for (const std::thread::id& id : workThreads) {
        if (BackgroundWork::hasWorkerThread())
            EXPECT_NE(id, main);
        else
            EXPECT_EQ(id, main);
    }
}

}  // namespace
