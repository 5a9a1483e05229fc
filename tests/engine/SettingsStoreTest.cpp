#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "support/EngineFixture.h"

using namespace lb;

namespace {

class SettingsStoreTest : public lbtest::EngineFixture {
protected:
    std::string path() const { return writable_ + "settings.txt"; }
    int countFiles(const std::string& prefix) const {
        int n = 0;
        DIR* d = opendir(writable_.c_str());
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0) ++n;
        closedir(d);
        return n;
    }
};

TEST_F(SettingsStoreTest, TypedValuesSurviveAReloadAndMissingKeysGiveDefaults) {
    SettingsStore& s = SettingsStore::shared();
    EXPECT_FALSE(s.getBoolForKey("isAfterFirstSession"));
    EXPECT_EQ(s.getIntegerForKey("GameSessionCount", 7), 7);
    s.setBoolForKey("isAfterFirstSession", true);
    s.setIntegerForKey("GameSessionCount", -3);
    s.setStringForKey("odd key\twith tab", "line one\nline two \\ end");
    ASSERT_TRUE(s.flush());
    s.reload();
    EXPECT_TRUE(s.getBoolForKey("isAfterFirstSession"));
    EXPECT_EQ(s.getIntegerForKey("GameSessionCount"), -3);
    EXPECT_EQ(s.getStringForKey("odd key\twith tab"), "line one\nline two \\ end");
    // Any key reads with any type: decimal text reads as an integer.
    s.setStringForKey("DLB_CCDefaults_Key_UnlockIndex", "34");
    EXPECT_EQ(s.getIntegerForKey("DLB_CCDefaults_Key_UnlockIndex"), 34);
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    {
        std::ofstream f(path());
        f << "<?xml version=\"1.0\"?><garbage";
    }
    SettingsStore::shared().reload();
    EXPECT_FALSE(SettingsStore::shared().hasKey("anything"));
    EXPECT_EQ(countFiles("settings.txt.unreadable-"), 1);
    SettingsStore::shared().setIntegerForKey("k", 1);
    EXPECT_TRUE(SettingsStore::shared().flush());
    SettingsStore::shared().reload();
    EXPECT_EQ(SettingsStore::shared().getIntegerForKey("k"), 1);
}

TEST_F(SettingsStoreTest, ATruncatedFileIsNotTakenForAComplete) {
    SettingsStore::shared().setIntegerForKey("a", 1);
    SettingsStore::shared().setIntegerForKey("b", 2);
    ASSERT_TRUE(SettingsStore::shared().flush());
    std::string text;
    {
        std::ifstream f(path());
        text.assign(std::istreambuf_iterator<char>(f), {});
    }
    {
        std::ofstream f(path(), std::ios::trunc);
        f << text.substr(0, text.size() / 2);
    }
    SettingsStore::shared().reload();
    EXPECT_FALSE(SettingsStore::shared().hasKey("a"));
}

TEST_F(SettingsStoreTest, AProcessKilledWhileFlushingNeverLeavesATornFile) {
    // A child flushes a growing store in a loop (waiting for each write, or handing each to the
    // writer and going on, so that newer saves pile up behind the one being written); we kill
    // it at random moments and check that every reload sees a complete store (old or new),
    // never a broken one.
    const int kills = 40;
    for (int round = 0; round < 2 * kills; ++round) {
        const bool waits = round < kills;
        SCOPED_TRACE(waits ? "flush" : "save");
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SettingsStore& s = SettingsStore::shared();
            s.setFilePath(path());
            for (int i = 0;; ++i) {
                s.setIntegerForKey("counter", i);
                s.setStringForKey("payload", std::string(static_cast<size_t>(1000 + i % 5000), 'x'));
                if (waits) s.flush();
                else s.save();
            }
        }
        usleep(static_cast<useconds_t>(2000 + (round * 7919) % 15000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        SettingsStore::shared().reload();
        EXPECT_EQ(countFiles("settings.txt.unreadable-"), 0) << "round " << round;
        if (SettingsStore::shared().hasKey("counter")) {
            int counter = SettingsStore::shared().getIntegerForKey("counter");
            EXPECT_EQ(SettingsStore::shared().getStringForKey("payload").size(),
                      static_cast<size_t>(1000 + counter % 5000));
        }
    }
}

TEST_F(SettingsStoreTest, ChangesReachTheDiskAfterTheFrameWithoutAnExplicitFlush) {
    SettingsStore::shared().setStringForKey("DLB_CCDefaults_Key_LastOpened", "1766476800000");
    frame();
    SettingsStore::shared().reload();
    EXPECT_EQ(SettingsStore::shared().getStringForKey("DLB_CCDefaults_Key_LastOpened"), "1766476800000");
}

TEST_F(SettingsStoreTest, AReadOnlyFolderMakesFlushFailWithoutLosingTheValues) {
    if (geteuid() == 0) {
        // root writes anywhere; point the store into a folder that does not exist instead
        SettingsStore::shared().setFilePath("/proc/lacebloom-no-such/settings.txt");
    } else {
        chmod(writable_.c_str(), 0500);
    }
    SettingsStore::shared().setIntegerForKey("k", 5);
    EXPECT_FALSE(SettingsStore::shared().flush());
    EXPECT_EQ(SettingsStore::shared().getIntegerForKey("k"), 5);
    chmod(writable_.c_str(), 0700);
}

// A save the disk refuses is not taken for done: the refusal is logged when the writer tells it,
// the store counts as unsaved, and the next change is written once the disk takes it again.
TEST_F(SettingsStoreTest, ASaveTheDiskRefusesIsLoggedAndTriedAgainAfterTheNextChange) {
    std::vector<std::string> problems;
    lb::setProblemSink([&problems](const std::string& line) { problems.push_back(line); });
    const std::string blocked = writable_ + "blocked";
    {
        std::ofstream f(blocked);  // a plain file where the store's folder should be
    }
    SettingsStore& s = SettingsStore::shared();
    s.setFilePath(blocked + "/settings.txt");
    s.setIntegerForKey("k", 5);
    s.save();
    EXPECT_FALSE(s.isDirty());  // handed over
    FileWriter::flush();
    lb::setProblemSink(nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Settings could not be written to " + blocked + "/settings.txt"), std::string::npos);
    EXPECT_TRUE(s.isDirty());
    EXPECT_EQ(s.getIntegerForKey("k"), 5);
    // Refused: not tried again every frame, only after the next change.
    frame();
    EXPECT_EQ(FileWriter::pendingCount(), 0u);
    std::remove(blocked.c_str());
    FileUtils::createDirectories(blocked);
    frame();
    FileWriter::flush();
    EXPECT_FALSE(std::ifstream(blocked + "/settings.txt").good());
    s.setIntegerForKey("k", 6);
    frame();
    FileWriter::flush();
    s.reload();
    EXPECT_EQ(s.getIntegerForKey("k"), 6);
}

// What must not be told before it is kept waits for the saves on their way, whatever their
// outcome, and nothing else.
TEST_F(SettingsStoreTest, WhenSavedWaitsForTheSavesOnTheirWay) {
    SettingsStore& s = SettingsStore::shared();
    int told = 0;
    s.whenSaved([&told] { ++told; });
    EXPECT_EQ(told, 1) << "nothing on its way: at once";
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "written");
        if (refused) {
            std::ofstream(writable_ + "blocked");  // a file where the store's folder must be
            s.setFilePath(writable_ + "blocked/settings.txt");
        }
        told = 0;
        s.setIntegerForKey("UnlockIndex", refused ? 2 : 1);
        s.save();
        s.whenSaved([&told] { ++told; });
        EXPECT_EQ(told, 0);
        FileWriter::flush();
        EXPECT_EQ(told, 1);
    }
}

}  // namespace

