// The game's files written away from its thread: in order, newest bytes read back at once,
// outcomes told honestly, nothing left on its way after a flush.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

std::string onDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds the writer at the start of a write of a file named "gate" until opened, so that what is
// handed in meanwhile waits in line; and records which files the writer began and renamed.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true, reached = false;
    std::vector<std::string> events;
};
Gate gGate;

void watch(const std::string& path, WriteStage stage) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::unique_lock<std::mutex> lock(gGate.mutex);
    if (stage == WriteStage::Begin) gGate.events.push_back("begin " + name);
    if (stage == WriteStage::Renamed) gGate.events.push_back("renamed " + name);
    if (stage == WriteStage::Begin && name == "gate") {
        gGate.reached = true;
        gGate.changed.notify_all();
        gGate.changed.wait(lock, [] { return gGate.open; });
    }
}

class FileWriterTest : public lbtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::lock_guard<std::mutex> lock(gGate.mutex);
        gGate.open = true;
        gGate.reached = false;
        gGate.events.clear();
        FileUtils::setWriteObserver(watch);
    }
    void TearDown() override {
        openGate();
        FileWriter::flush();
        FileUtils::setWriteObserver(nullptr);
        FileWriter::setCoalescing(true);
        EngineFixture::TearDown();
    }

    // The writer is busy with "gate" (and stays so) when this returns.
    void holdTheWriter() {
        {
            std::lock_guard<std::mutex> lock(gGate.mutex);
            gGate.open = false;
        }
        FileWriter::write(path("gate"), std::string("gate"));
        std::unique_lock<std::mutex> lock(gGate.mutex);
        gGate.changed.wait(lock, [] { return gGate.reached; });
    }
    void openGate() {
        std::lock_guard<std::mutex> lock(gGate.mutex);
        gGate.open = true;
        gGate.changed.notify_all();
    }
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> lock(gGate.mutex);
        return gGate.events;
    }
    std::string path(const std::string& name) const { return writable_ + name; }
};

TEST_F(FileWriterTest, ReadsSeeTheNewestBytesWhileTheWriteIsOnItsWay) {
    std::ofstream(path("settings.txt")) << "old";
    holdTheWriter();
    FileWriter::write(path("settings.txt"), std::string("first"));
    FileWriter::write(path("settings.txt"), std::string("second"));
    FileWriter::write(path("icon.png"), std::string("picture"));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(FileUtils::shared().getFileData(path("settings.txt"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "second");
    EXPECT_EQ(FileUtils::shared().getStringFromFile(path("icon.png")), "picture");
    EXPECT_TRUE(FileUtils::shared().isFileExist(path("icon.png")));
    // The size limit holds for bytes on their way as for a file.
    EXPECT_FALSE(FileUtils::shared().getFileData(path("icon.png"), bytes, 3));
    // Nothing reached the disk yet.
    EXPECT_EQ(onDisk(path("settings.txt")), "old");
    EXPECT_FALSE(std::filesystem::exists(path("icon.png")));

    openGate();
    FileWriter::flush();
    EXPECT_EQ(FileWriter::pendingCount(), 0u);
    EXPECT_EQ(onDisk(path("settings.txt")), "second");
    EXPECT_EQ(onDisk(path("icon.png")), "picture");
    EXPECT_EQ(FileUtils::shared().getStringFromFile(path("settings.txt")), "second");
}

// A picture the game has just written (a downloaded icon) loads from its bytes on their way.
TEST_F(FileWriterTest, APictureOnItsWayLoadsAsTheWrittenOne) {
    const std::string png = onDisk(std::string(LACEBLOOM_TEST_RESOURCES) + "/server/icon_rgba.png");
    ASSERT_FALSE(png.empty());
    holdTheWriter();
    FileWriter::write(path("Good.png"), png);
    Ref<Texture2D> texture(Texture2D::createWithFile(path("Good.png")));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_FALSE(std::filesystem::exists(path("Good.png")));
}

TEST_F(FileWriterTest, WritesLandInTheOrderGivenAndANewerOneReplacesAWaitingOne) {
    struct Case {
        bool coalescing;
        std::vector<std::string> begun;  // after the gate
    } cases[] = {
        // The second write of "a" takes the first one's place in the line.
        {true, {"begin a", "begin b", "begin c"}},
        {false, {"begin a", "begin b", "begin a", "begin c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coalescing ? "coalescing" : "every write");
        FileWriter::setCoalescing(c.coalescing);
        holdTheWriter();
        std::vector<std::string> told;
        auto note = [&told](const char* what) { return [&told, what](bool ok) { told.push_back(what + std::string(ok ? " ok" : " failed")); }; };
        FileWriter::write(path("a"), std::string("a1"), note("a1"));
        FileWriter::write(path("b"), std::string("b1"), note("b1"));
        FileWriter::write(path("a"), std::string("a2"), note("a2"));
        FileWriter::write(path("c"), std::string("c1"), note("c1"));
        EXPECT_EQ(FileWriter::pendingCount(), c.coalescing ? 4u : 5u);  // with the gate
        openGate();
        FileWriter::flush();

        std::vector<std::string> begun;
        for (const std::string& e : events())
            if (e.rfind("begin ", 0) == 0 && e != "begin gate") begun.push_back(e);
        EXPECT_EQ(begun, c.begun);
        EXPECT_EQ(onDisk(path("a")), "a2");
        EXPECT_EQ(onDisk(path("b")), "b1");
        // Every write handed in is told, a replaced one with the outcome of the one that
        // replaced it, in the order they were written.
        const std::vector<std::string> expected =
            c.coalescing ? std::vector<std::string>{"a1 ok", "a2 ok", "b1 ok", "c1 ok"}
                         : std::vector<std::string>{"a1 ok", "b1 ok", "a2 ok", "c1 ok"};
        EXPECT_EQ(told, expected);
        std::lock_guard<std::mutex> lock(gGate.mutex);
        gGate.events.clear();
        gGate.reached = false;
    }
}

TEST_F(FileWriterTest, AFailedWriteIsToldAsOneAndLeavesNothingBehind) {
    // Into a folder that does not exist (nothing can be created there, even by root).
    const std::string nowhere = writable_ + "no-such-folder/ads.data";
    std::vector<int> told;
    FileWriter::write(nowhere, std::string("answer"), [&told](bool ok) { told.push_back(ok); });
    FileWriter::write(path("ok.txt"), std::string("fine"), [&told](bool ok) { told.push_back(ok); });
    FileWriter::flush();
    EXPECT_EQ(told, (std::vector<int>{0, 1}));
    EXPECT_FALSE(FileUtils::shared().isFileExist(nowhere));
    EXPECT_EQ(FileUtils::shared().getStringFromFile(nowhere), "");
    EXPECT_EQ(onDisk(path("ok.txt")), "fine");
}

TEST_F(FileWriterTest, CompletionsComeLaterOnTheMainThreadFromTheDirectorsQueue) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> told;
    FileWriter::write(path("one"), std::string("1"), [&told](bool) { told.push_back(std::this_thread::get_id()); });
    EXPECT_TRUE(told.empty()) << "told from inside write()";
    for (int i = 0; i < 2000 && told.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], main);
    EXPECT_EQ(onDisk(path("one")), "1");
}

// A process killed while its writes wait in line (the writer held on one, newer ones replacing
// each other behind it) loses those writes, never a file: each is the old one or a whole new one.
TEST_F(FileWriterTest, AProcessKilledWithWritesInLineLeavesOnlyWholeFiles) {
    // (The watcher's lock must not be held by this process's writer when it forks.)
    FileUtils::setWriteObserver(nullptr);
    int written = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::ofstream(path("save")) << "old";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i) {
                FileWriter::write(path("save"), std::string(static_cast<size_t>(1000 + i % 7000), 'a' + i % 26));
                if (i % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        usleep(static_cast<useconds_t>(3000 + (round * 7919) % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string text = onDisk(path("save"));
        if (text != "old") {
            ++written;
            ASSERT_GE(text.size(), 1000u);
            EXPECT_EQ(text, std::string(text.size(), text[0])) << "torn";
        }
    }
    EXPECT_GT(written, 0) << "no write ever landed before the kill";
}

}  // namespace
