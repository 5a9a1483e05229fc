// The engine's worker pool: work for a coming frame beside background jobs, finishing work on
// the game's thread, and pictures let go on a worker while the same file is loaded again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/BackgroundWork.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "support/DisplayFixture.h"
#include "work/WorkerPool.h"

namespace {

using lb::Color4B;
using lb::detail::WorkerPool;
using lb::detail::WorkerTask;

class Probe : public WorkerTask {
public:
    std::thread::id ranOn;
    std::atomic<bool>* gate = nullptr;  // when set, run() waits for it to open

protected:
    void run() override {
        ranOn = std::this_thread::get_id();
        while (gate && !gate->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 4000 && !condition(); ++i) {
        lb::Director::shared().drainMainThreadQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

class WorkerPoolTest : public lbtest::DisplayFixture {
protected:
    WorkerPoolTest() { width_ = height_ = 64; }
};

// Background jobs run one at a time, in order; while one is stuck, work for the next frame
// still gets a worker.
TEST_F(WorkerPoolTest, BackgroundJobsRunOneAtATimeAndDoNotHoldUpFrameWork) {
    if (!WorkerPool::hasThreads()) GTEST_SKIP() << "no worker threads in this build";
    std::atomic<bool> open{false};
    std::atomic<int> running{0}, mostAtOnce{0};
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        lb::BackgroundWork::run(
            [&, i] {
                mostAtOnce = std::max(mostAtOnce.load(), ++running);
                while (i == 0 && !open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                --running;
            },
            [&order, i] { order.push_back(i); });
    }
    auto frameWork = std::make_shared<Probe>();
    WorkerPool::submit(frameWork, WorkerPool::Lane::Ahead);
    EXPECT_TRUE(waitFor([&] { return frameWork->isDone(); })) << "frame work waited for a stuck background job";
    EXPECT_NE(frameWork->ranOn, std::this_thread::get_id());
    open = true;
    EXPECT_TRUE(waitFor([] { return lb::BackgroundWork::pendingCount() == 0; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(mostAtOnce.load(), 1);
}

// Work no worker has begun is done by the thread that needs it, at once, rather than waited for.
TEST_F(WorkerPoolTest, FinishDoesWorkNoWorkerHasBegunOnTheCallingThread) {
    std::atomic<bool> open{false};
    std::vector<std::shared_ptr<Probe>> blockers;
    if (WorkerPool::hasThreads()) {
        for (int i = 0; i < 4; ++i) {  // more than there are workers
            blockers.push_back(std::make_shared<Probe>());
            blockers.back()->gate = &open;
            WorkerPool::submit(blockers.back(), WorkerPool::Lane::Ahead);
        }
    }
    auto needed = std::make_shared<Probe>();
    WorkerPool::submit(needed, WorkerPool::Lane::Ahead);
    WorkerPool::finish(needed);
    EXPECT_TRUE(needed->isDone());
    EXPECT_EQ(needed->ranOn, std::this_thread::get_id());
    open = true;
    for (auto& b : blockers) WorkerPool::finish(b);
    for (auto& b : blockers) EXPECT_TRUE(b->isDone());
}

// A texture dropped while its picture is still being decoded, or right after it was drawn (its
// decoded copy let go on a worker), and the same file loaded again at once, show the file as it
// is now.
TEST_F(WorkerPoolTest, PictureLetGoWhileTheSameFileIsLoadedAgain) {
    lb::TextureCache& cache = lb::TextureCache::shared();
    const Color4B colours[] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255)};
    for (int round = 0; round < 9; ++round) {
        const Color4B c = colours[round % 3];
        const std::string path = writeSolidPng("again.png", 32, 32, c);
        lb::Sprite* sprite = lb::Sprite::create(path);
        ASSERT_NE(sprite, nullptr);
        if (round % 2 == 0) {
            // Never drawn: the decoding under way is abandoned with the texture.
            cache.removeTexture(sprite->getTexture());
            sprite = lb::Sprite::create(path);
            ASSERT_NE(sprite, nullptr);
        }
        sprite->setPosition(32, 32);
        scene_->addChild(sprite);
        drawFrame();
        EXPECT_EQ(px(32, 32)[0], c.r) << "round " << round;
        EXPECT_EQ(px(32, 32)[1], c.g) << "round " << round;
        EXPECT_EQ(px(32, 32)[2], c.b) << "round " << round;
        sprite->removeFromParent();
        frame();
        cache.removeUnusedTextures();
        EXPECT_EQ(cache.getTextureCount(), 0u);
    }
}

// A context re-created while pictures are still being decoded: the reload reads them anew.
TEST_F(WorkerPoolTest, ReloadWhileStillDecoding) {
    lb::Sprite* sprite = lb::Sprite::create(writeSolidPng("busy.png", 16, 16, Color4B(0, 255, 0, 255)));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(32, 32);
    scene_->addChild(sprite);
    ASSERT_TRUE(display_->recreateRenderer());
    lb::TextureCache::shared().reloadAllTextures();
    drawFrame();
    EXPECT_EQ(px(32, 32)[1], 255);
}

}  // namespace

// A library the workers use that tears itself down in an exit handler registered on its first
// use, after the workers began: as the program ends, the work running is over before that handler
// runs, and the work queued is dropped.
TEST_F(WorkerPoolTest, WorkersStopBeforeTheExitHandlersOfALibraryTheyUse) {
    if (!WorkerPool::hasThreads()) GTEST_SKIP() << "no worker threads in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static std::atomic<bool> inLibrary{false};
    static std::atomic<int> started{0};
    EXPECT_EXIT(
        {
            for (int i = 0; i < 20; ++i)
                WorkerPool::submit(
                    [] {
                        ++started;
                        inLibrary = true;
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        inLibrary = false;
                    },
                    WorkerPool::Lane::Ahead);
            while (!inLibrary) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::atexit([] {
                if (inLibrary) ::_exit(3);  // torn down under a worker
                if (started > 3) ::_exit(4);  // queued work went on into the end
            });
            WorkerPool::stopFirstAtExit();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
