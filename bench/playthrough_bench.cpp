// Frame cost of every game screen along a whole makeover played by the autoplay, on the headless
// software renderer, beside the cost of drawing the very same quads (and clips) with bare SDL
// calls right after each frame; and, in a second pass, the update-only cost (drawing off).
//
//   playthrough_bench [--runs N] [WxH...]  drawing at each size (540x960 and 1080x1920 by
//                                default) N times, each in a fresh process, with the medians of
//                                the ratios over the runs; then the update-only pass
//   playthrough_bench WxH draw   one configuration: per-screen table on standard output
//   playthrough_bench WxH update [timers]  (timers: where each update frame over 1 ms went)
//   playthrough_bench WxH draw [window] [timers]  (timers: where each frame over 4 ms and twice
//                                the optimised drawing went); PLAYTHROUGH_FRAMES=1 adds a line per
//                                timed frame (screen, index, engine, naive, optimised, upload and
//                                scaling ms, quads)
//   playthrough_bench --timers [WxH...]  only the update pass, once, with its stopwatches
//   --paced (with --timers or the update pass; `paced` after a child's arguments): each update
//                                frame starts on its 1/60 s, as on a display, rather than right
//                                after the last (what workers do between frames gets its time)
//   playthrough_bench --window [--runs N] [WxH...]  the same drawing in a real window with the
//                                default renderer (run under Xvfb: opengl on llvmpipe), vsync off
//   playthrough_bench WxH draw window
//   playthrough_bench --scenes [--runs N] [timers]  from the main menu's Play to the character
//                                selection, and from the selection's tap to the facial scene,
//                                beside bare SDL loading the same pictures (headless, then
//                                windowed when $DISPLAY is set); N runs (default 5); timers: the
//                                engine's stopwatches of each change (first run)
//   playthrough_bench WxH scenes [window] [timers]
//
// Per screen: frames timed, mean engine ms per frame (update + draw + present; the recording of
// its quads for the bare drawings left out), mean ms of the
// naive and of the optimised bare frame (BareReplay.h: the same quads drawn right after, in
// alternating order; each with the work a bare program's frame has besides drawing where the
// game's frame had it: uploading the pictures drawn for the first time, and for the optimised
// one making its scaled copies), the engine's ratio to each; the 95th percentile of the engine's
// frames beside the optimised frame's (a busy moment: particles running, the grid sliding in),
// the quads of that frame, the costliest frame, the mean ms of that other work (first_ms) and the
// engine's ratio to the optimised drawing alone (/draw: as if uploads and scaling were free), the
// mean quads and SDL draw calls of the engine's frames (on GL draws of one texture, blend mode and clip go as one call); and how far each bare
// drawing's pixels were from the game's frame on every 16th frame (drawn for that alone,
// untimed): the largest channel difference / the share of pixels off by more than 2. Times are
// wall-clock on a shared machine: the ratio is the figure.
// The update pass: touch handling and update (drawing off) per frame: mean of the update,
// 95th percentile and worst of both together, the longest touch handling (the game's own: a tap
// that leaves a screen builds the next one right there; the autoplay's looking for what to
// touch is left out), and the frames over 1 ms; then each frame that wrote a file (or handed one
// to the file writer): its update ms and the ms the writes themselves took on the game's thread.
//
// Screen changes (--scenes): first_ms from the start of the frame whose tap asks for the new
// scene to the end of the first frame drawn with it (its transition begun; build_ms of that is
// the tap's handling, where the scene is built), settled_ms to the first frame after the
// transition (the fixed 1/60 s clock: `frames` frames of it), bare_ms for bare SDL loading,
// uploading and drawing the pictures the change added to the texture cache, then presenting;
// +frame_ms for bare SDL drawing the very quads of that first frame (the transition's first
// step), and the ratio of first_ms to the bare loading and that drawing together.
#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Autoplay.h"
#include "CharacterSelectionScene.h"
#include "SoapScene.h"
#include "engine/Director.h"
#include "engine/Display.h"
#include "engine/FileUtils.h"
#include "engine/FrameTimers.h"
#include "engine/HostEntry.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "engine/Texture2D.h"
#include "BareReplay.h"
#include "sdl/SdlRenderer.h"
#include "work/LargeFrees.h"

using namespace lb;

namespace {

using bench::finishDrawing;
using bench::RecordingRenderer;

struct FrameCost {
    double engine = 0, naive = 0, optimised = 0;
    // What the bare program's frame must do besides drawing, in the same frame as the game did it:
    // upload what is drawn for the first time, make the optimised drawing's scaled copies.
    double uploads = 0, scaling = 0;
    double naiveFull = 0, optimisedFull = 0;  // each drawing with that work
    double input = 0;  // the autoplay's touches handled before the frame
    long quads = 0;
    int writes = 0;         // files the game wrote (or handed to its writer) during the frame
    double writeMs = 0;     // what those writes cost the game's thread itself
    long calls = 0;  // the SDL draw calls the engine made for it
};

// The game's file writes seen from its own thread: each handed to the file writer counts (its
// time is the writer's), and so does each written there, with its time to the rename.
struct WriteWatch {
    std::thread::id gameThread;
    int writes = 0;
    double ms = 0;
    std::chrono::steady_clock::time_point began;
};
WriteWatch gWrites;

void watchWrite(const std::string&, WriteStage stage) {
    if (std::this_thread::get_id() != gWrites.gameThread) return;
    const auto now = std::chrono::steady_clock::now();
    if (stage == WriteStage::Queued) {
        ++gWrites.writes;
    } else if (stage == WriteStage::Begin) {
        ++gWrites.writes;
        gWrites.began = now;
    } else if (stage == WriteStage::Renamed) {
        gWrites.ms += std::chrono::duration<double, std::milli>(now - gWrites.began).count();
    }
}

double percentile(std::vector<double> v, int p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100)];
}

// The timed frames of one screen, and how far the bare drawings' pixels were from the game's
// on the frames checked.
struct ScreenCost {
    std::vector<FrameCost> frames;
    bench::PixelDiff naivePixels, optimisedPixels;
    int checked = 0;
    double sum(double FrameCost::*field) const {
        double total = 0;
        for (const FrameCost& f : frames) total += f.*field;
        return total;
    }
    double p95(double FrameCost::*field) const {
        std::vector<double> v;
        for (const FrameCost& f : frames) v.push_back(f.*field);
        return percentile(v, 95);
    }
    double worst(double FrameCost::*field) const {
        double m = 0;
        for (const FrameCost& f : frames) m = std::max(m, f.*field);
        return m;
    }
    // Update frames: touch handling and update together.
    std::vector<double> updates() const {
        std::vector<double> v;
        for (const FrameCost& f : frames) v.push_back(f.engine + f.input);
        return v;
    }
    long quadsAtP95() const {
        std::vector<FrameCost> sorted = frames;
        std::sort(sorted.begin(), sorted.end(), [](const FrameCost& a, const FrameCost& b) { return a.engine < b.engine; });
        return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)].quads;
    }
};

// A loopback port where nothing listens: the game's server request fails at once, as offline.
int closedPort(int& fd) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// With `timers`: the engine's named stopwatches (FrameTimers) of every update frame over 1 ms,
// one line each, then what they add up to over those frames; when drawing, over all frames.
struct TimerTotals {
    std::vector<FrameTimers::Entry> total;
    std::map<std::string, double> worst;
    void add(const std::vector<FrameTimers::Entry>& frame) {
        for (const FrameTimers::Entry& e : frame) {
            auto it = std::find_if(total.begin(), total.end(), [&](const FrameTimers::Entry& t) { return t.name == e.name; });
            if (it == total.end()) total.push_back(e);
            else it->ms += e.ms, it->count += e.count;
            worst[e.name] = std::max(worst[e.name], e.ms);
        }
    }
    void print(std::FILE* out, const char* title) {
        std::sort(total.begin(), total.end(), [](const FrameTimers::Entry& a, const FrameTimers::Entry& b) { return a.ms > b.ms; });
        std::fprintf(out, "  %s\n  %-24s %9s %7s %11s\n", title, "timer", "total_ms", "count", "worst_frame");
        for (const FrameTimers::Entry& e : total)
            std::fprintf(out, "  %-24s %9.3f %7d %11.3f\n", e.name.c_str(), e.ms, e.count, worst[e.name]);
    }
};

// One screen change: from the frame whose touch asked for the new scene to the end of the
// first frame drawn with it (its transition begun), and to the end of the first frame with the
// transition over; the pictures that the change loaded (new in the texture cache).
struct SceneChange {
    std::string name;
    std::chrono::steady_clock::time_point start;
    double built = -1, firstFrame = -1, settled = -1;  // built: the touch (or frame) that asked for it
    double firstBare = 0;  // the first frame's quads drawn and presented by bare SDL
    std::vector<std::string> before, pictures;
    int frames = 0;
    TimerTotals spent;  // with `timers`: the stopwatches from the asking frame to the first one
    bool timed = true;
};

// The screen a scene shows, for the changes measured (empty for any other).
std::string changeTarget(Scene* scene) {
    if (auto* t = dynamic_cast<TransitionScene*>(scene)) scene = t->getInScene();
    if (!scene || scene->getChildren().empty()) return std::string();
    Node* layer = scene->getChildren().front().get();
    if (dynamic_cast<CharacterSelectionScene*>(layer)) return "main menu > character selection";
    if (dynamic_cast<SoapScene*>(layer)) return "character selection > facial";
    return std::string();
}

// Bare SDL doing what such a change must at least do: load, upload and draw each picture once,
// present, and wait for the drawing to be done.
double bareLoad(SDL_Renderer* sdl, const std::vector<std::string>& pictures, int& loaded) {
    SDL_Texture* target = SDL_GetRenderTarget(sdl);
    if (target) SDL_SetRenderTarget(sdl, nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<SDL_Texture*> textures;
    SDL_RenderClear(sdl);
    for (const std::string& picture : pictures) {
        SDL_Surface* surface = IMG_Load(picture.c_str());
        if (!surface) continue;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, surface);
        const SDL_Rect at{0, 0, surface->w, surface->h};  // each at its own size, as the screen shows it
        SDL_FreeSurface(surface);
        if (!texture) continue;
        SDL_RenderCopy(sdl, texture, nullptr, &at);
        textures.push_back(texture);
    }
    SDL_RenderPresent(sdl);
    finishDrawing(sdl);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    loaded = static_cast<int>(textures.size());
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    if (target) SDL_SetRenderTarget(sdl, target);
    return ms;
}

std::vector<std::string> pictureKeys() {
    std::vector<std::string> keys;
    for (const std::string& key : TextureCache::shared().getKeys()) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(key, ignored)) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

enum class Mode { Draw, Update, Scenes };


std::string describe(const std::vector<FrameTimers::Entry>& entries) {
    std::string s;
    for (const FrameTimers::Entry& e : entries) {
        char part[96];
        std::snprintf(part, sizeof part, "%s%s %.2f%s", s.empty() ? "" : " | ", e.name.c_str(), e.ms,
                      e.count > 1 ? (" x" + std::to_string(e.count)).c_str() : "");
        s += part;
    }
    return s;
}

int runOne(int w, int h, Mode mode, bool window, bool timers, bool paced) {
    const bool draw = mode != Mode::Update;
    const bool replayFrames = mode == Mode::Draw;
    // The game logs to standard output: the table goes to the original one, the log nowhere.
    std::FILE* out = fdopen(dup(1), "w");
    if (std::FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
    setenv("SDL_VIDEODRIVER", window ? "x11" : "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int fd = -1;
    setenv("LACEBLOOM_SERVER_URL", ("http://127.0.0.1:" + std::to_string(closedPort(fd))).c_str(), 1);
    char pattern[] = "/tmp/lacebloom-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string writable = pattern;
    entry::setPaths(LACEBLOOM_RESOURCE_ROOT, writable);
    if (FileUtils::shared().getResourceDirectory().empty()) FileUtils::shared().setResourceDirectory("Images");
    setLogSink([](const std::string&) {});
    setMessageBoxHandler(nullptr);
    gWrites.gameThread = std::this_thread::get_id();
    FileUtils::setWriteObserver(watchWrite);
    DisplayOptions options;
    options.width = w;
    options.height = h;
    options.headless = !window;
    options.vsync = false;  // honoured under Xvfb: frames would wait for the refresh
    std::unique_ptr<Display> display = Display::open(options);
    if (!display) return 1;
    lacebloomSurfaceCreated(w, h);

    hostkit::AutoplaySink sink;
    // The game's handling of the touches and keys is timed, not the autoplay's looking for
    // what to touch.
    double handling = 0;
    auto timed = [&handling](auto&& call) {
        const auto t0 = std::chrono::steady_clock::now();
        call();
        handling += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    sink.touchBegin = [&](int id, float x, float y) { timed([&] { entry::touchesBegin(id, x, y); }); };
    sink.touchMove = [&](int id, float x, float y) { timed([&] { entry::touchesMove({{id, x, y}}); }); };
    sink.touchEnd = [&](int id, float x, float y) { timed([&] { entry::touchesEnd(id, x, y); }); };
    sink.key = [&](int code) { timed([&] { entry::keyDown(code); }); };
    hostkit::AutoplayOptions autoplayOptions;
    autoplayOptions.speed = 4;
    hostkit::Autoplay autoplay(sink, autoplayOptions);

    Director& d = Director::shared();
    d.setDrawingEnabled(draw);
    // PLAYTHROUGH_NO_BATCHES=1: the engine sends each draw to SDL at once, as on the software
    // renderer, instead of holding them in batches (to measure what the batches save on GL).
    if (std::getenv("PLAYTHROUGH_NO_BATCHES"))
        static_cast<detail::SdlRenderer&>(display->getRenderer()).setBatching(false);
    // PLAYTHROUGH_NO_TARGET_COPIES=1: neither the engine nor the optimised drawing draws an
    // opaque picture over the whole target from a copy of the target's size (GL on the processor).
    if (std::getenv("PLAYTHROUGH_NO_TARGET_COPIES"))
        static_cast<detail::SdlRenderer&>(display->getRenderer()).setTargetCopies(false);
    RecordingRenderer recorder(display->getRenderer(), h);
    SDL_Renderer* sdl = display->getSDLRenderer();
    std::map<std::string, ScreenCost> costs;
    std::vector<std::string> order;
    using Clock = std::chrono::steady_clock;
    const float dt = 1.0f / 60;
    double clock = 0;
    std::vector<SceneChange> changes;
    SceneChange* pending = nullptr;
    std::vector<std::string> keysBefore = mode == Mode::Scenes ? pictureKeys() : std::vector<std::string>();
    // A change asked for during this frame: the new scene waits as the director's next one.
    auto noteChange = [&](Clock::time_point frameStart) {
        if (pending || !d.getNextScene()) return;
        const std::string name = changeTarget(d.getNextScene());
        if (name.empty()) return;
        for (const SceneChange& c : changes)
            if (c.name == name) return;  // the first time only (Replay comes back to the selection)
        changes.push_back(SceneChange{name, frameStart,
                                      std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count(), -1,
                                      -1, 0, keysBefore, {}, 0, {}, true});
        pending = &changes.back();
    };
    bench::OptimisedReplay optimised(sdl, static_cast<detail::SdlRenderer&>(display->getRenderer()).targetCopies());
    std::vector<uint8_t> gamePixels, naivePixels, optimisedPixels;
    // PLAYTHROUGH_NO_NAIVE=1: the naive drawing is left out (SDL 2.26's software renderer can
    // read outside a picture when it scales a copy that is partly off the target, which the
    // naive drawing asks it to do, and some memory layouts make that a crash).
    const bool skipNaive = std::getenv("PLAYTHROUGH_NO_NAIVE") != nullptr;
    TimerTotals slowTimers;
    std::vector<std::string> slowLines;
    FrameTimers::setEnabled(timers);
    // Both changes measured: the rest of the makeover has nothing more to tell the scene figures.
    auto changesMeasured = [&] { return mode == Mode::Scenes && changes.size() == 2 && !pending; };
    const auto runStart = Clock::now();
    for (long frame = 0; frame < 60 * 60 * 10 && !autoplay.finished() && !autoplay.stuck() && !d.isEnded() &&
                         !changesMeasured();
         ++frame) {
        if (mode == Mode::Scenes && !pending) keysBefore = pictureKeys();
        // Paced: each frame starts on its 1/60 s, as the display would start it, so that what the
        // workers do between frames has the time it has on a device.
        if (paced) std::this_thread::sleep_until(runStart + std::chrono::microseconds(static_cast<long>(frame * dt * 1e6)));
        const auto i1 = Clock::now();
        handling = 0;
        gWrites.writes = 0;
        gWrites.ms = 0;
        autoplay.step(clock);
        if (mode == Mode::Scenes) noteChange(i1);
        const double input = handling;
        if (timers) FrameTimers::add("touch handling", input);
        clock += dt;
        const std::string screen = autoplay.screens().empty() ? "start" : autoplay.screens().back();
        if (!costs.count(screen)) order.push_back(screen);
        ScreenCost& c = costs[screen];
        // Every 16th frame of a screen is drawn for its pixels only, untimed: the game's frame
        // read back before it is shown, then both bare drawings of it.
        const bool check = replayFrames && (c.frames.size() + static_cast<size_t>(c.checked)) % 16 == 8;
        recorder.clear();
        if (draw) d.setRenderer(&recorder);
        const auto t0 = Clock::now();
        d.mainLoop(dt);
        if (check) {
            int gw = 0, gh = 0;
            if (!display->getRenderer().readPixels(gw, gh, gamePixels)) gamePixels.clear();
        }
        if (draw) display->present();
        if (window && draw) finishDrawing(sdl);
        const auto t1 = Clock::now();
        d.setRenderer(&display->getRenderer());
        if (mode == Mode::Scenes) {
            if (pending) {
                Scene* running = d.getRunningScene();
                if (changeTarget(running) == pending->name) {
                    const double ms = std::chrono::duration<double, std::milli>(t1 - pending->start).count();
                    if (pending->firstFrame < 0) {
                        pending->firstFrame = ms;
                        // The bare side's first frame: its pictures scaled once and drawn; which
                        // are opaque it knows beforehand (the file's own decode is bare_ms).
                        optimised.learnPictures(recorder);
                        const auto b0 = Clock::now();
                        optimised.prepare(recorder);
                        optimised.draw(recorder, [] {});
                        pending->firstBare = std::chrono::duration<double, std::milli>(Clock::now() - b0).count();
                    }
                    ++pending->frames;
                    if (!dynamic_cast<TransitionScene*>(running) && !d.getNextScene()) {
                        pending->settled = ms;
                        for (const std::string& key : pictureKeys())
                            if (!std::binary_search(pending->before.begin(), pending->before.end(), key))
                                pending->pictures.push_back(key);
                        pending = nullptr;
                    }
                }
            }
            noteChange(t1);  // asked for by something the frame ran (a scheduled callback)
        }
        FrameCost cost;
        // The recording of the frame's quads for the bare drawings is the benchmark's, not the engine's.
        cost.engine = std::chrono::duration<double, std::milli>(t1 - t0).count() - recorder.recordingMs();
        cost.input = input;
        cost.quads = recorder.quads;
        cost.writes = gWrites.writes;
        cost.writeMs = gWrites.ms;
        cost.calls = static_cast<long>(static_cast<detail::SdlRenderer&>(display->getRenderer()).drawCalls());
        if (replayFrames) {
            optimised.learnPictures(recorder);  // untimed: what it knows of its files beforehand
            optimised.uploadFirstDrawn(recorder);
            cost.uploads = optimised.takeUploadMs();
            const auto s0 = Clock::now();
            optimised.prepare(recorder);
            cost.scaling = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
            if (check) {
                if (!skipNaive) bench::drawNaive(sdl, recorder, [&] { naivePixels = bench::readTarget(sdl, w, h); });
                optimised.draw(recorder, [&] { optimisedPixels = bench::readTarget(sdl, w, h); });
                if (const char* dump = std::getenv("PLAYTHROUGH_DUMP_DIR")) {
                    // Looking at a difference: the three frames side by side as PNGs.
                    const std::string base = std::string(dump) + "/" + std::to_string(frame);
                    std::vector<uint8_t> diff = gamePixels;
                    int x0 = w, y0 = h, x1 = -1, y1 = -1;
                    for (size_t i = 0; i + 3 < diff.size() && diff.size() == optimisedPixels.size(); i += 4) {
                        int worst = 0;
                        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(gamePixels[i + k]) - int(optimisedPixels[i + k])));
                        if (worst > 2) {
                            diff[i] = 255, diff[i + 1] = 0, diff[i + 2] = 0;
                            const int x = static_cast<int>(i / 4) % w, y = static_cast<int>(i / 4) / w;
                            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                        }
                    }
                    std::fprintf(stderr, "frame %ld %s: optimised differs in %d,%d..%d,%d\n", frame, screen.c_str(), x0, y0, x1, y1);
                    for (auto* pixels : {&gamePixels, &naivePixels, &optimisedPixels, &diff}) {
                        if (pixels->empty()) continue;
                        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), w, h, 32, w * 4,
                                                                            SDL_PIXELFORMAT_RGBA32);
                        const char* name = pixels == &gamePixels ? "-game.png" : pixels == &naivePixels ? "-naive.png" : pixels == &diff ? "-diff.png" : "-opt.png";
                        if (s) IMG_SavePNG(s, (base + name).c_str());
                        SDL_FreeSurface(s);
                    }
                }
                c.naivePixels.add(gamePixels, naivePixels, 2);
                c.optimisedPixels.add(gamePixels, optimisedPixels, 2);
                ++c.checked;
                // The three read-backs above left SDL's large read buffers to be freed on a worker
                // at the start of the next frame, the engine's (about 1.7 ms of a worker on GL,
                // beside llvmpipe's threads): the benchmark's own work, done before that frame.
                detail::handOverLargeFrees();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            // Alternating which goes first, so neither always finds the caches warm.
            for (int k = 0; k < 2; ++k) {
                const bool naiveNow = (k == 0) == (frame % 2 == 0);
                if (naiveNow && skipNaive) continue;
                const auto b0 = Clock::now();
                if (naiveNow) bench::drawNaive(sdl, recorder, [] {});
                else optimised.draw(recorder, [] {});
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - b0).count();
                (naiveNow ? cost.naive : cost.optimised) = ms;
            }
        }
        cost.naiveFull = cost.naive + cost.uploads;
        cost.optimisedFull = cost.optimised + cost.uploads + cost.scaling;
        c.frames.push_back(cost);
        if (timers) {
            const std::vector<FrameTimers::Entry> spent = FrameTimers::take();
            if (mode == Mode::Scenes) {
                for (SceneChange& change : changes)
                    if (change.timed) change.spent.add(spent);
                for (SceneChange& change : changes) change.timed = change.timed && change.firstFrame < 0;
            } else if (draw) {
                slowTimers.add(spent);
                if (cost.engine > 4.0 && cost.engine > 2 * cost.optimisedFull)
                    slowLines.push_back(std::to_string(frame) + " " + screen + " " + std::to_string(cost.engine).substr(0, 5) +
                                        " ms (bare " + std::to_string(cost.optimisedFull).substr(0, 5) + "): " + describe(spent));
            } else if (cost.engine + cost.input > 1.0) {
                slowTimers.add(spent);
                slowLines.push_back(std::to_string(frame) + " " + screen + " " +
                                    std::to_string(cost.engine + cost.input).substr(0, 5) + " ms: " + describe(spent));
            }
        }
    }
    if (mode == Mode::Scenes) {
        // One line per change, read by the parent: name, engine ms to the first frame and to the
        // settled screen, frames between, bare ms, pictures loaded, build ms, bare ms of the first
        // frame's drawing.
        for (const SceneChange& c : changes) {
            int loaded = 0;
            const double bare = bareLoad(sdl, c.pictures, loaded);
            std::fprintf(out, "change\t%s\t%.3f\t%.3f\t%d\t%.3f\t%d\t%.3f\t%.3f\n", c.name.c_str(), c.firstFrame,
                         c.settled, c.frames, bare, loaded, c.built, c.firstBare);
            for (const std::string& p : c.pictures) std::fprintf(out, "picture\t%s\t%s\n", c.name.c_str(), p.c_str());
            if (timers) {
                std::vector<FrameTimers::Entry> spent = c.spent.total;
                std::sort(spent.begin(), spent.end(), [](const FrameTimers::Entry& a, const FrameTimers::Entry& b) { return a.ms > b.ms; });
                std::fprintf(out, "where\t%s\t%s\n", c.name.c_str(), describe(spent).c_str());
            }
        }
        std::fflush(out);
        std::error_code ignored;
        std::filesystem::remove_all(writable, ignored);
        close(fd);
        std::_Exit(changesMeasured() ? 0 : 3);
    }
    std::fprintf(out, "%dx%d %s%s%s, %s renderer%s\n", w, h, draw ? "update+draw" : "update only",
                 paced ? ", paced at 60 frames a second" : "", autoplay.finished() ? "" : " (the play did not finish)",
                 display->getDriverName().c_str(), window ? " in a window, vsync off" : ", headless");
    if (draw) {
        std::fprintf(out, "  %-20s %6s %9s %8s %8s %6s %6s | %7s %7s %6s %5s | %7s | %7s %6s | %6s %6s | %-11s %-11s\n",
                     "screen", "frames", "engine_ms", "naive_ms", "opt_ms", "/naive", "/opt", "p95_ms", "opt_p95", "/opt",
                     "quads", "max_ms", "first_ms", "/draw", "quads", "calls", "px naive", "px opt");
    } else {
        std::fprintf(out, "  %-20s %6s %9s %8s %8s %8s %8s\n", "screen", "frames", "update_ms", "p95_ms", "max_ms",
                     "input_ms", "over_1ms");
    }
    for (const std::string& screen : order) {
        const ScreenCost& c = costs[screen];
        if (c.frames.empty()) continue;
        const double n = static_cast<double>(c.frames.size());
        const double engine = c.sum(&FrameCost::engine), naive = c.sum(&FrameCost::naiveFull),
                     opt = c.sum(&FrameCost::optimisedFull), optDraw = c.sum(&FrameCost::optimised),
                     firstUse = opt - optDraw;
        if (draw) {
            const double p95 = c.p95(&FrameCost::engine), optP95 = c.p95(&FrameCost::optimisedFull);
            char naivePx[32], optPx[32];
            std::snprintf(naivePx, sizeof naivePx, "%d/%.2f%%", c.naivePixels.maxDelta, c.naivePixels.offPercent());
            std::snprintf(optPx, sizeof optPx, "%d/%.2f%%", c.optimisedPixels.maxDelta, c.optimisedPixels.offPercent());
            long quads = 0, calls = 0;
            for (const FrameCost& f : c.frames) quads += f.quads, calls += f.calls;
            std::fprintf(out, "  %-20s %6zu %9.3f %8.3f %8.3f %6.2f %6.2f | %7.3f %7.3f %6.2f %5ld | %7.3f | %7.3f %6.2f | %6.1f %6.1f | %-11s %-11s\n",
                         screen.c_str(), c.frames.size(), engine / n, naive / n, opt / n, naive > 0 ? engine / naive : 0,
                         opt > 0 ? engine / opt : 0, p95, optP95, optP95 > 0 ? p95 / optP95 : 0, c.quadsAtP95(),
                         c.worst(&FrameCost::engine), firstUse / n, optDraw > 0 ? engine / optDraw : 0,
                         static_cast<double>(quads) / n, static_cast<double>(calls) / n, naivePx, optPx);
            // For the parent's medians over runs.
            std::fprintf(out, "row\t%s\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\t%.4f\n", screen.c_str(), engine / n, naive / n,
                         opt / n, p95, optP95, optDraw / n);
        } else {
            const std::vector<double> updates = c.updates();
            int over = 0;
            for (double u : updates) over += u > 1.0;
            std::fprintf(out, "  %-20s %6zu %9.3f %8.3f %8.3f %8.3f %8d\n", screen.c_str(), c.frames.size(),
                         c.sum(&FrameCost::engine) / n, percentile(updates, 95),
                         *std::max_element(updates.begin(), updates.end()), c.worst(&FrameCost::input), over);
        }
    }
    if (draw && std::getenv("PLAYTHROUGH_FRAMES")) {
        // PLAYTHROUGH_FRAMES=1: every timed frame, for finding the one that decides a short screen.
        for (const std::string& screen : order) {
            const std::vector<FrameCost>& frames = costs[screen].frames;
            for (size_t i = 0; i < frames.size(); ++i)
                std::fprintf(out, "frame\t%s\t%zu\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%ld\n", screen.c_str(), i,
                             frames[i].engine, frames[i].naive, frames[i].optimised, frames[i].uploads,
                             frames[i].scaling, frames[i].quads);
        }
    }
    if (!draw) {
        // The frames that wrote a file, one line each: the write's own share of the frame.
        std::fprintf(out, "  frames with a file write: %-8s %6s %9s %8s\n", "", "writes", "update_ms", "write_ms");
        for (const std::string& screen : order)
            for (const FrameCost& f : costs[screen].frames)
                if (f.writes > 0)
                    std::fprintf(out, "    %-34s %6d %9.3f %8.3f\n", screen.c_str(), f.writes, f.engine + f.input,
                                 f.writeMs);
    }
    if (timers) {
        std::fprintf(out, draw ? "  frames over 4 ms and twice the optimised drawing (frame, screen, ms: stopwatches)\n"
                              : "  update frames over 1 ms (frame, screen, ms: stopwatches, nested ones included)\n");
        for (const std::string& line : slowLines) std::fprintf(out, "    %s\n", line.c_str());
        slowTimers.print(out, draw ? "stopwatches over all frames" : "stopwatches over the frames over 1 ms");
    }
    std::fflush(out);
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
    close(fd);
    // The game's singletons live to the end of the process, as on the phone.
    std::_Exit(autoplay.finished() ? 0 : 3);
}

}  // namespace

// Runs this program on one configuration in a fresh process (the game's state is process-wide);
// its standard output is returned when `capture`, else passed through.
int runChild(const char* self, const std::vector<std::string>& args, bool capture, std::string* output) {
    int pipeFds[2] = {-1, -1};
    if (capture && pipe(pipeFds) != 0) return 1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (capture) {
            dup2(pipeFds[1], 1);
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    if (capture) {
        close(pipeFds[1]);
        char buffer[4096];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output->append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
    }
    int s = 0;
    waitpid(pid, &s, 0);
    return WIFEXITED(s) ? WEXITSTATUS(s) : 1;
}

// A child's output, line by line.
std::vector<std::string> lines(const std::string& output) {
    std::vector<std::string> out;
    for (size_t at = 0; at < output.size();) {
        const size_t end = std::min(output.find('\n', at), output.size());
        out.push_back(output.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The two screen changes, several runs of each configuration: medians.
int sceneChanges(const char* self, int runs, bool timers) {
    std::vector<std::pair<std::string, bool>> configs = {{"540x960", false}, {"1080x1920", false}};
    if (std::getenv("DISPLAY")) {
        configs.push_back({"540x960", true});
        configs.push_back({"1080x1920", true});
    }
    int status = 0;
    for (const auto& config : configs) {
        struct Figures {
            std::vector<double> first, settled, bare, built, frameBare;
            int frames = 0, pictures = 0;
            std::vector<std::string> listed;
            std::string where;  // the first run's stopwatches, with `timers`
        };
        std::map<std::string, Figures> figures;
        std::vector<std::string> order;
        for (int r = 0; r < runs; ++r) {
            std::string output;
            std::vector<std::string> args{config.first, "scenes"};
            if (config.second) args.push_back("window");
            if (timers && r == 0) args.push_back("timers");
            if (runChild(self, args, true, &output) != 0) status = 1;
            for (const std::string& line : lines(output)) {
                char name[128] = {0};
                double first = 0, settled = 0, bare = 0;
                int frames = 0, loaded = 0;
                double built = 0, frameBare = 0;
                if (std::sscanf(line.c_str(), "change\t%127[^\t]\t%lf\t%lf\t%d\t%lf\t%d\t%lf\t%lf", name, &first,
                                &settled, &frames, &bare, &loaded, &built, &frameBare) == 8) {
                    if (!figures.count(name)) order.push_back(name);
                    Figures& f = figures[name];
                    f.first.push_back(first);
                    f.settled.push_back(settled);
                    f.bare.push_back(bare);
                    f.built.push_back(built);
                    f.frameBare.push_back(frameBare);
                    f.frames = frames;
                    f.pictures = loaded;
                } else if (r == 0 && line.rfind("where\t", 0) == 0) {
                    const size_t tab = line.find('\t', 6);
                    if (tab != std::string::npos) figures[line.substr(6, tab - 6)].where = line.substr(tab + 1);
                } else if (r == 0 && line.rfind("picture\t", 0) == 0) {
                    const size_t tab = line.find('\t', 8);
                    if (tab != std::string::npos) figures[line.substr(8, tab - 8)].listed.push_back(line.substr(tab + 1));
                }
            }
        }
        std::printf("%s %s, median of %d runs\n", config.first.c_str(),
                    config.second ? "in a window (default renderer), vsync off" : "headless software renderer", runs);
        std::printf("  %-34s %9s %6s %9s %10s %7s %9s %7s %9s %6s\n", "change", "first_ms", "ratio", "build_ms",
                    "settled_ms", "frames", "bare_ms", "pictures", "+frame_ms", "ratio");
        for (const std::string& name : order) {
            const Figures& f = figures[name];
            const double first = median(f.first), bare = median(f.bare), frame = median(f.frameBare);
            std::printf("  %-34s %9.2f %6.2f %9.2f %10.2f %7d %9.2f %7d %9.2f %6.2f\n", name.c_str(), first,
                        bare > 0 ? first / bare : 0, median(f.built), median(f.settled), f.frames, bare, f.pictures, frame,
                        bare + frame > 0 ? first / (bare + frame) : 0);
        }
        for (const std::string& name : order)
            if (!figures[name].where.empty())
                std::printf("  where %s went (first run): %s\n", name.c_str(), figures[name].where.c_str());
        if (&config == &configs.front()) {
            for (const std::string& name : order) {
                std::printf("  pictures loaded by %s:\n", name.c_str());
                for (const std::string& p : figures[name].listed) {
                    const size_t images = p.rfind("/Images/");
                    std::printf("    %s\n", images == std::string::npos ? p.c_str() : p.c_str() + images + 8);
                }
            }
        }
        std::fflush(stdout);
    }
    return status;
}

// Runs the drawing configuration `runs` times, each in a fresh process, shows each table, then
// the medians over the runs of each screen's ratios.
int drawRuns(const char* self, const std::string& size, bool window, int runs) {
    struct Ratios {
        std::vector<double> naive, optimised, p95, drawing;
    };
    std::map<std::string, Ratios> ratios;
    std::vector<std::string> order;
    int status = 0;
    for (int r = 0; r < runs; ++r) {
        std::string output;
        std::vector<std::string> args{size, "draw"};
        if (window) args.push_back("window");
        if (runChild(self, args, true, &output) != 0) status = 1;
        for (const std::string& line : lines(output)) {
            char name[128] = {0};
            double engine = 0, naive = 0, opt = 0, p95 = 0, optP95 = 0, optDraw = 0;
            if (std::sscanf(line.c_str(), "row\t%127[^\t]\t%lf\t%lf\t%lf\t%lf\t%lf\t%lf", name, &engine, &naive, &opt,
                            &p95, &optP95, &optDraw) == 7) {
                if (!ratios.count(name)) order.push_back(name);
                Ratios& q = ratios[name];
                q.naive.push_back(naive > 0 ? engine / naive : 0);
                q.optimised.push_back(opt > 0 ? engine / opt : 0);
                q.p95.push_back(optP95 > 0 ? p95 / optP95 : 0);
                q.drawing.push_back(optDraw > 0 ? engine / optDraw : 0);
            } else {
                std::printf("%s\n", line.c_str());
            }
        }
        std::fflush(stdout);
    }
    if (runs > 1) {
        std::printf("%s%s: medians of %d runs of the engine's frame cost against the bare drawings\n", size.c_str(),
                    window ? " in a window" : " headless", runs);
        std::printf("  %-20s %8s %8s %8s %8s\n", "screen", "/naive", "/opt", "p95/opt", "/draw");
        for (const std::string& name : order)
            std::printf("  %-20s %8.2f %8.2f %8.2f %8.2f\n", name.c_str(), median(ratios[name].naive),
                        median(ratios[name].optimised), median(ratios[name].p95), median(ratios[name].drawing));
        std::fflush(stdout);
    }
    return status;
}

int main(int argc, char** argv) {
    if (argc >= 3 && argv[1][0] != '-') {
        int w = 0, h = 0;
        const bool paced = std::strcmp(argv[argc - 1], "paced") == 0;
        if (paced) --argc;
        const bool timers = std::strcmp(argv[argc - 1], "timers") == 0;
        if (timers) --argc;
        if (argc > 4 || std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
        const Mode mode = std::strcmp(argv[2], "draw") == 0     ? Mode::Draw
                          : std::strcmp(argv[2], "scenes") == 0 ? Mode::Scenes
                                                                : Mode::Update;
        return runOne(w, h, mode, argc == 4 && std::strcmp(argv[3], "window") == 0, timers, paced);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--scenes") == 0) {
        // --scenes [--runs N] [timers]: N runs of each (default 5); timers: where the time went.
        int runs = 5;
        bool timers = false;
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
            else if (std::strcmp(argv[i], "timers") == 0 || std::strcmp(argv[i], "--timers") == 0) timers = true;
            else return 2;
        }
        return sceneChanges(argv[0], runs, timers);
    }
    bool window = false, timers = false, paced = false;
    int runs = 1;
    std::vector<std::string> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) window = true;
        else if (std::strcmp(argv[i], "--timers") == 0) timers = true;
        else if (std::strcmp(argv[i], "--paced") == 0) paced = true;
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strchr(argv[i], 'x')) sizes.push_back(argv[i]);
        else return 2;
    }
    if (sizes.empty()) sizes = {"540x960", "1080x1920"};
    // Every configuration in a fresh process: the game's state is process-wide.
    int status = 0;
    for (const std::string& size : sizes)
        if (!timers && drawRuns(argv[0], size, window, runs) != 0) status = 1;
    if (!window)
        for (const std::string& size : sizes)
            for (int r = 0; r < (timers ? 1 : runs); ++r) {
                std::vector<std::string> args{size, "update"};
                if (timers) args.push_back("timers");
                if (paced) args.push_back("paced");
                if (runChild(argv[0], args, false, nullptr) != 0) status = 1;
            }
    return status;
}
