// What a downloaded promoted-game icon costs the game's thread (the time the loading screen
// cannot draw), beside the time until its file is saved ("until_saved_ms": the background
// worker decodes it and encodes it again as PNG meanwhile, then the file writer writes it). Icons of 88 px (what the art uses),
// 512 px (the largest accepted) and a 16000 x 16000 PNG of some 250 KB (refused from its header).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "VelkoHTTPServiceX.h"
#include "engine/BackgroundWork.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FileWriter.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace {

void putBE32(std::vector<char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void chunk(std::vector<char>& out, const char* type, const std::vector<unsigned char>& data) {
    putBE32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBE32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A grey PNG of side x side pixels, all black: it compresses to almost nothing.
std::vector<char> blackPng(uint32_t side) {
    std::vector<char> out = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    std::vector<unsigned char> header;
    for (uint32_t v : {side, side})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<unsigned char>((v >> shift) & 0xff));
    for (unsigned char b : {8, 0, 0, 0, 0}) header.push_back(b);
    chunk(out, "IHDR", header);
    z_stream z;
    std::memset(&z, 0, sizeof z);
    deflateInit(&z, 9);
    std::vector<unsigned char> row(side + 1, 0), compressed;
    unsigned char buffer[65536];
    for (uint32_t y = 0; y <= side; ++y) {
        const bool last = y == side;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk(out, "IDAT", compressed);
    chunk(out, "IEND", {});
    return out;
}


void BM_IconDownloaded(benchmark::State& state) {
    useScratchWritableFolder("icon-bench");
    const std::vector<char> body = blackPng(static_cast<uint32_t>(state.range(0)));
    VelkoHTTPServiceX* service = VelkoHTTPServiceX::create();
    service->retain();
    double backgroundSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lb::HttpRequest* request = lb::HttpRequest::create();
        request->setTag("Bench Game");
        lb::HttpResponse* response = lb::HttpResponse::create(request);
        response->setSucceed(true);
        response->setResponseCode(200);
        response->setResponseData(body);
        state.ResumeTiming();
        // The game's thread: the checks, the hand-over; later the file's writing.
        {
            QuietStdout quiet;
            service->onImageDownLoaded(nullptr, response);
        }
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        while (lb::BackgroundWork::pendingCount() > 0 || lb::FileWriter::pendingCount() > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // Only the completion is run here, and it is timed as the game's thread's work.
            state.ResumeTiming();
            {
                QuietStdout quiet;
                lb::Director::shared().drainMainThreadQueue();
            }
            state.PauseTiming();
        }
        backgroundSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lb::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    service->release();
    state.counters["icon_kB"] = static_cast<double>(body.size()) / 1000.0;
    state.counters["until_saved_ms"] = benchmark::Counter(backgroundSeconds * 1000.0 / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_IconDownloaded)->Arg(88)->Arg(512)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
