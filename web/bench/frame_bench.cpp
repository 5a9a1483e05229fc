// Frame cost of every game screen in the browser, beside bare SDL drawing the very same quads
// (and clips) in the same page right after each frame (bench/BareReplay.h: the naive way, every
// quad through SDL_RenderGeometry, and the careful way). The page is the game's own, played by
// the autoplay: open frame_bench.html?autoplay=1&fixed-dt=0.0166 and read
// Module._lacebloom_bench_results() (JSON) once the autoplay has finished;
// bench/web/frame_bench.js does that in headless Chromium and prints the table.
// Per screen: frames timed, mean, median and 95th percentile of the engine's ms per frame (update,
// draw, present, and the wait for the GPU: one pixel read back), mean ms of the naive and of the
// optimised bare drawing (also waited for), mean ms a bare frame spends uploading pictures drawn
// for the first time and making the careful drawing's scaled copies, mean quads a frame. Each
// of the three drawings of a frame starts on an idle GPU, and SDL's GL programs are all made
// before the first (makeGlProgramsBeforehand), so that none pays for what another left.
// Pictures are decoded by the picture worker ahead of the frame that first draws them, or by that
// frame on the page's one thread when the worker's answer has not come (or with
// ?picture-worker=0); the bare drawings are not charged with that (they draw the game's decoded
// pictures). Per screen also: pictures found decoded, and pictures decoded by the frame with the
// ms it spent on them.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "BareReplay.h"
#include "WebApp.h"
#include "engine/Director.h"
#include "engine/Display.h"
#include "engine/FrameTimers.h"
#include "engine/HostEntry.h"
#include "sdl/SdlRenderer.h"

namespace {

// Waits until the GPU has done what was asked of it: WebGL's finish() does not wait in Chromium,
// reading a pixel back does.
void waitForGpu(SDL_Renderer* sdl) {
    SDL_RenderFlush(sdl);
    const SDL_Rect one{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// SDL's GL renderer makes the GL program for a kind of draw (a fill, a copy from a texture of
// one pixel format) the first time it is used, and software WebGL compiles it then: 12-16 ms a
// program, which the bare drawings, replayed on the same renderer, would never pay. Each kind
// the game draws is drawn once (invisibly) before anything is timed, so neither side pays in a
// frame. Returns the ms it took.
double makeGlProgramsBeforehand(SDL_Renderer* sdl) {
    const double t0 = emscripten_get_now();
    const SDL_Color clear{0, 0, 0, 0};
    SDL_Vertex triangle[3] = {{{0, 0}, clear, {0, 0}}, {{1, 0}, clear, {1, 0}}, {{0, 1}, clear, {0, 1}}};
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl, nullptr, triangle, 3, nullptr, 0);
    // The game's pictures go up as RGBA bytes; what it converts goes up as ARGB8888.
    for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_ARGB8888)}) {
        SDL_Texture* t = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (!t) continue;
        const uint32_t pixel = 0;
        SDL_UpdateTexture(t, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(sdl, t, triangle, 3, nullptr, 0);
        waitForGpu(sdl);
        SDL_DestroyTexture(t);
    }
    waitForGpu(sdl);
    return emscripten_get_now() - t0;
}

double gProgramsMs = -1;

struct ScreenCost {
    std::vector<double> engine;
    double naive = 0, optimised = 0;
    // What a bare program's frame does besides drawing, in the frame the game did it: uploading
    // a picture drawn for the first time (both bare drawings), making the careful drawing's
    // scaled copies.
    double uploads = 0, scaling = 0;
    long quads = 0;
    // Pictures first drawn: found decoded (by the worker) / decoded by the frame, and its ms.
    long picturesReady = 0, picturesDecoded = 0;
    double decodingMs = 0;
};

std::map<std::string, ScreenCost> gCosts;
std::vector<std::string> gOrder;
std::unique_ptr<bench::RecordingRenderer> gRecorder;
std::unique_ptr<bench::OptimisedReplay> gOptimised;
long gFrame = 0;

void timedFrame(lb::Display& display) {
    lb::Director& director = lb::Director::shared();
    SDL_Renderer* sdl = display.getSDLRenderer();
    // A new renderer (the context came back): recording starts over with it.
    static SDL_Renderer* recordedFor = nullptr;
    if (!gRecorder || recordedFor != sdl) {
        gRecorder.reset(new bench::RecordingRenderer(display.getRenderer(), display.getHeight()));
        // Copies of the target's size for opaque whole-screen pictures where the engine makes them.
        gOptimised.reset(new bench::OptimisedReplay(
            sdl, static_cast<lb::detail::SdlRenderer&>(display.getRenderer()).targetCopies()));
        recordedFor = sdl;
        gProgramsMs = makeGlProgramsBeforehand(sdl);
    }
    std::string screen = hostkit::Autoplay::currentScreen();
    if (screen.empty()) screen = "between screens";
    if (!gCosts.count(screen)) gOrder.push_back(screen);
    ScreenCost& c = gCosts[screen];

    lb::FrameTimers::setEnabled(true);
    lb::FrameTimers::take();
    gRecorder->clear();
    director.setRenderer(gRecorder.get());
    // The page shows a frame once the task that drew it is over, so the GPU's work of showing the
    // last one (0.4-0.6 ms of software WebGL at 780 x 1688) would fall on whatever draws first in
    // this one: the game's frame, never the bare drawings, which are never shown. It is waited
    // out first, so each drawing starts on an idle GPU.
    waitForGpu(sdl);
    const double t0 = emscripten_get_now();
    lb::entry::render();
    display.present();
    waitForGpu(sdl);
    const double t1 = emscripten_get_now();
    director.setRenderer(&display.getRenderer());
    c.engine.push_back(t1 - t0);
    c.quads += gRecorder->quads;
    for (const lb::FrameTimers::Entry& e : lb::FrameTimers::take()) {
        if (e.name == "picture ready") c.picturesReady += e.count;
        if (e.name == "picture decoded at draw") {
            c.picturesDecoded += e.count;
            c.decodingMs += e.ms;
        }
    }

    gOptimised->learnPictures(*gRecorder);  // untimed: what it knows of its files beforehand
    gOptimised->uploadFirstDrawn(*gRecorder);
    c.uploads += gOptimised->takeUploadMs();
    const double s0 = emscripten_get_now();
    gOptimised->prepare(*gRecorder);
    c.scaling += emscripten_get_now() - s0;
    // Alternating which goes first, so neither always finds the caches warm. What is shown last
    // is the same picture the game drew.
    for (int k = 0; k < 2; ++k) {
        const bool naiveNow = (k == 0) == (gFrame % 2 == 0);
        const double b0 = emscripten_get_now();
        if (naiveNow) bench::drawNaive(sdl, *gRecorder, [] {});
        else gOptimised->draw(*gRecorder, [] {});
        waitForGpu(sdl);
        (naiveNow ? c.naive : c.optimised) += emscripten_get_now() - b0;
    }
    ++gFrame;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* lacebloom_bench_results() {
    static std::string json;
    json = "[";
    for (const std::string& name : gOrder) {
        ScreenCost& c = gCosts[name];
        if (c.engine.empty()) continue;
        const double n = static_cast<double>(c.engine.size());
        double sum = 0;
        for (double ms : c.engine) sum += ms;
        std::vector<double> sorted = c.engine;
        std::sort(sorted.begin(), sorted.end());
        const double p95 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.95 * n))];
        char line[640];
        std::snprintf(line, sizeof line,
                      "%s{\"screen\":\"%s\",\"frames\":%zu,\"engine_ms\":%.3f,\"engine_p95_ms\":%.3f,"
                      "\"engine_median_ms\":%.3f,\"naive_ms\":%.3f,\"optimised_ms\":%.3f,"
                      "\"uploads_ms\":%.3f,\"scaling_ms\":%.3f,\"quads\":%.1f,\"pictures_ready\":%ld,"
                      "\"pictures_decoded\":%ld,\"decoding_ms\":%.3f}",
                      json.size() > 1 ? "," : "", name.c_str(), c.engine.size(), sum / n, p95,
                      sorted[sorted.size() / 2], c.naive / n, c.optimised / n, c.uploads / n, c.scaling / n,
                      c.quads / n, c.picturesReady, c.picturesDecoded, c.decodingMs);
        json += line;
    }
    json += "]";
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double lacebloom_bench_programs_ms() { return gProgramsMs; }

int main() { return web::runWebApp(timedFrame); }
