// Main-thread cost of handling one server answer, over answers that list more and more games
// and ad networks: parse, both priority sorts with their log lines, the mediation service's new
// configuration, the cross-promotion hand-over and the saved copy. The log goes to /dev/null
// (its lines are counted); the icon downloads the answer starts fail at once on a closed port.
#include <benchmark/benchmark.h>
#include <jansson.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "GameManager.h"
#include "BenchSupport.h"
#include "VelkoHTTPServiceX.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace {

// An answer with `games` promoted games and `networks` interstitial networks at launch, both in
// descending priority (the sorts' worst case).
std::string makeAnswer(int games, int networks) {
    json_t* root = json_object();
    json_t* priorities = json_array();
    for (int j = 0; j < networks; ++j)
        json_array_append_new(priorities, json_pack("{s:s,s:s,s:i}", "adNetworkName", j % 2 ? "HEYZAP" : "ADMOB",
                                                    "adTypeTag", "Interstitial", "priority", networks - j));
    json_t* placements = json_array();
    json_array_append_new(placements, json_pack("{s:s,s:o}", "adPlacementTag", "at_launch", "adPriorities", priorities));
    json_object_set_new(root, "adPlacementPriorities", placements);
    json_t* details = json_array();
    for (int k = 0; k < games; ++k) {
        const std::string name = "Promoted Game " + std::to_string(k);
        const std::string package = "com.example.game" + std::to_string(k);
        json_array_append_new(
            details, json_pack("{s:i,s:{s:s,s:s,s:s,s:s,s:s}}", "priority", games - k, "gameImpl",
                               "gameImplementationName", name.c_str(), "icon", "http://127.0.0.1:9/icon.png", "link",
                               ("market://details?id=" + package).c_str(), "gameImplementationKey",
                               "0b1c2d3e-4f50-4617-8293-a4b5c6d7e8f9", "packageName", package.c_str()));
    }
    json_object_set_new(root, "crossPromo", json_pack("{s:o}", "crossPromoDetails", details));
    char* text = json_dumps(root, JSON_COMPACT);
    std::string out = text;
    free(text);
    json_decref(root);
    return out;
}

std::atomic<long> logLines{0};

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    useScratchWritableFolder("answer-bench");
    lb::FileUtils::shared().setResourceRoot(LACEBLOOM_RESOURCE_ROOT);
    lb::FileUtils::shared().setResourceDirectory("Images");
    lb::Director::shared().setFrameSize(540, 960);
    lb::setLogSink([](const std::string&) { ++logLines; });
}

void handleAnswer(benchmark::State& state, int games, int networks) {
    setUp();
    const std::string body = makeAnswer(games, networks);
    VelkoHTTPServiceX* service = VelkoHTTPServiceX::create();
    service->retain();
    service->setDelagate(GameManager::sharedGameManager());
    long lines = 0;
    for (auto _ : state) {
        {
            QuietStdout quiet;
            const long before = logLines;
            service->handleGameImplementationBody(body);
            lines = logLines - before;
        }
        state.PauseTiming();
        // The failed icon downloads come back; let them go before the next round.
        while (lb::HttpClient::shared().getPendingCount() > 0) {
            QuietStdout quiet;
            lb::Director::shared().drainMainThreadQueue();
            usleep(1000);
        }
        lb::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    service->release();
    state.counters["answer_kB"] = static_cast<double>(body.size()) / 1000.0;
    state.counters["log_lines"] = static_cast<double>(lines);
}

void BM_AnswerWithGames(benchmark::State& state) { handleAnswer(state, static_cast<int>(state.range(0)), 3); }
void BM_AnswerWithNetworks(benchmark::State& state) { handleAnswer(state, 3, static_cast<int>(state.range(0))); }

}  // namespace

BENCHMARK(BM_AnswerWithGames)->Arg(10)->Arg(64)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerWithNetworks)->Arg(10)->Arg(64)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
