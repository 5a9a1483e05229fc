// The log: lines from several threads keep their order, in the sink at once and in the file
// the log's own thread writes; the end of the process, or the host's pause and quit, leave
// every line logged in the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/HostEntry.h"
#include "engine/Log.h"
#include "support/DisplayFixture.h"

namespace {

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    return lines;
}

TEST(Log, LinesFromSeveralThreadsKeepOneOrderInTheSinkAndTheFile) {
    const std::string path = lbtest::makeTempDir("lblog") + "log.txt";
    ASSERT_TRUE(lb::setLogFile(path));
    std::mutex seenMutex;
    std::vector<std::string> seen;
    lb::setLogSink([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(seenMutex);
        seen.push_back(line);
    });
    constexpr int kThreads = 4, kLines = 3000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Some lines longer than a small formatting buffer.
            const std::string tail(t % 2 ? 700 : 3, 'x');
            for (int i = 0; i < kLines; ++i) lb::log("thread %d line %d %s", t, i, tail.c_str());
        });
    for (std::thread& t : threads) t.join();
    {
        std::lock_guard<std::mutex> lock(seenMutex);
        EXPECT_EQ(seen.size(), size_t(kThreads) * kLines) << "the sink is told before log() returns";
    }
    lb::flushLog();
    lb::setLogSink(nullptr);
    const std::vector<std::string> written = linesOf(path);
    lb::setLogFile(std::string());
    ASSERT_EQ(written.size(), size_t(kThreads) * kLines);
    EXPECT_TRUE(written == seen) << "the file has the lines in the order the sink saw them";
    // Each thread's lines in its own order.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : written) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(i, next[t]++) << line;
        EXPECT_EQ(line.size(), std::string("thread 0 line  ").size() + std::to_string(i).size() + (t % 2 ? 700 : 3));
    }
}

// The log file is shared (a host sends its standard error there, and tests read standard
// output and error from one pipe): what another writer appends while the log's thread writes a
// long run of lines lands between two of them, never inside one.
TEST(Log, AnotherWriterOfTheSameFileNeverLandsInsideALine) {
    const std::string path = lbtest::makeTempDir("lblogshared") + "log.txt";
    ASSERT_TRUE(lb::setLogFile(path));
    const int other = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(other, 0);
    constexpr int kLines = 20000, kOtherLines = 2000;
    std::thread writer([other] {
        for (int j = 0; j < kOtherLines; ++j) {
            const std::string line = "write-boundary: ads.data " + std::to_string(j) + " renamed\n";
            ASSERT_EQ(::write(other, line.data(), line.size()), ssize_t(line.size()));
        }
    });
    const std::string tail(40, 'x');
    for (int i = 0; i < kLines; ++i) lb::log("Sorted Array line %d %s", i, tail.c_str());
    writer.join();
    lb::flushLog();
    ::close(other);
    const std::vector<std::string> written = linesOf(path);
    lb::setLogFile(std::string());
    ASSERT_EQ(written.size(), size_t(kLines) + kOtherLines);
    int logged = 0, others = 0;
    for (const std::string& line : written) {
        int n = -1;
        char end[64] = {};
        if (std::sscanf(line.c_str(), "Sorted Array line %d %63s", &n, end) == 2 && end == tail) {
            EXPECT_EQ(n, logged++) << line;
        } else {
            ASSERT_EQ(line, "write-boundary: ads.data " + std::to_string(others) + " renamed");
            ++others;
        }
    }
    EXPECT_EQ(logged, kLines);
}

// In a fresh process (the test program run again for this test alone): many lines, then the
// process ends without another word from the log.
TEST(Log, AnEndingProcessLeavesEveryLineInTheFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        void (*end)();
    } cases[] = {
        {"exit", [] { std::exit(0); }},
        // The host's quit; then an end that runs nothing more (a phone's system ending the app).
        {"quit", [] {
             lb::entry::quit();
             ::_exit(0);
         }},
        {"pause", [] {
             lb::entry::pause();
             ::_exit(0);
         }},
    };
    constexpr int kLines = 20000;
    // The process run again runs this body again: it takes the folder from its parent.
    if (!std::getenv("LACEBLOOM_LOG_TEST_DIR")) setenv("LACEBLOOM_LOG_TEST_DIR", lbtest::makeTempDir("lblogend").c_str(), 1);
    const std::string dir = std::getenv("LACEBLOOM_LOG_TEST_DIR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + c.name + ".txt";
        EXPECT_EXIT(
            {
                if (!lb::setLogFile(path)) ::_exit(2);
                for (int i = 0; i < kLines; ++i) lb::log("line %d of the bride's log", i);
                // The log's thread has caught up and sleeps: a last line, and the end at once.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                lb::log("line %d of the bride's log", kLines);
                c.end();
            },
            ::testing::ExitedWithCode(0), "");
        const std::vector<std::string> written = linesOf(path);
        ASSERT_EQ(written.size(), size_t(kLines) + 1);
        for (int i = 0; i < kLines; i += 997) EXPECT_EQ(written[size_t(i)], "line " + std::to_string(i) + " of the bride's log");
        EXPECT_EQ(written.back(), "line " + std::to_string(kLines) + " of the bride's log");
    }
}

}  // namespace
