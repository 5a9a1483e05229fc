// Frame cost of every game screen along a whole makeover played by the autoplay, on the headless
// software renderer, beside the cost of drawing the very same quads (and clips) with bare SDL
// calls right after each frame; and, in a second pass, the update-only cost (drawing off).
//
//   playthrough_bench            runs every configuration, each in a fresh process
//   playthrough_bench WxH draw   one configuration: per-screen table on standard output
//   playthrough_bench WxH update
//
// Per screen: frames seen, mean engine ms per frame (update + draw + present), mean bare ms,
// ratio of the sums, and the busiest frame (the costliest one: particles running, grid sliding
// in, the photo frame spinning) with its bare cost and quad count, the costliest frame, and
// input_ms: the longest handling of the autoplay's touches in one frame, which for the tap that
// leaves a screen is the building of the next one (from the main menu's Play to the character
// selection, and so on). Times are wall-clock on a shared machine: the ratio is the figure.
#include <SDL.h>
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
#include <vector>

#include "Autoplay.h"
#include "engine/Director.h"
#include "engine/Display.h"
#include "engine/FileUtils.h"
#include "engine/HostEntry.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

using namespace lb;

namespace {

SDL_BlendMode sdlBlend(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : b == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// Passes drawing on and keeps what one frame drew, as bare SDL would be asked to draw it.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        enum Kind { Triangles, PushClip, PopClip } kind;
        SDL_Texture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        std::vector<SDL_Vertex> vertices;
        SDL_Rect clip{};
    };
    RecordingRenderer(Renderer& inner, int height) : inner_(inner), height_(static_cast<float>(height)) {}
    void beginFrame(const Color4B& c) override { inner_.beginFrame(c); }
    void endFrame() override { inner_.endFrame(); }
    void drawTriangles(Texture2D* t, const Vertex* v, int n, BlendMode b) override {
        Call call{Call::Triangles, t ? t->getSDLTexture() : nullptr, b, {}, {}};
        call.vertices.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            call.vertices.push_back(SDL_Vertex{{v[i].x, height_ - v[i].y},
                                               {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                               {v[i].u, v[i].v}});
        calls.push_back(std::move(call));
        quads += n / 6;
        inner_.drawTriangles(t, v, n, b);
    }
    void pushClip(const Rect& r) override {
        Call call{Call::PushClip, nullptr, BlendMode::Alpha, {}, {}};
        call.clip = SDL_Rect{static_cast<int>(r.origin.x), static_cast<int>(height_ - r.origin.y - r.size.height),
                             static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
        calls.push_back(call);
        inner_.pushClip(r);
    }
    void popClip() override {
        calls.push_back(Call{Call::PopClip, nullptr, BlendMode::Alpha, {}, {}});
        inner_.popClip();
    }
    bool readPixels(int& w, int& h, std::vector<uint8_t>& p) override { return inner_.readPixels(w, h, p); }

    void clear() {
        calls.clear();
        quads = 0;
    }
    std::vector<Call> calls;
    long quads = 0;

private:
    Renderer& inner_;
    float height_;
};

// The same frame drawn with bare SDL calls.
void replay(SDL_Renderer* sdl, const std::vector<RecordingRenderer::Call>& calls) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    std::vector<SDL_Rect> clips;
    for (const auto& call : calls) {
        if (call.kind == RecordingRenderer::Call::PushClip) {
            clips.push_back(call.clip);
            SDL_RenderSetClipRect(sdl, &clips.back());
        } else if (call.kind == RecordingRenderer::Call::PopClip) {
            if (!clips.empty()) clips.pop_back();
            SDL_RenderSetClipRect(sdl, clips.empty() ? nullptr : &clips.back());
        } else {
            if (call.texture) SDL_SetTextureBlendMode(call.texture, sdlBlend(call.blend));
            else SDL_SetRenderDrawBlendMode(sdl, sdlBlend(call.blend));
            SDL_RenderGeometry(sdl, call.texture, call.vertices.data(), static_cast<int>(call.vertices.size()), nullptr, 0);
        }
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_RenderPresent(sdl);
}

struct FrameCost {
    double engine, bare;
    long quads;
};

// The frames of one screen: sums, and the busiest moment taken as the frame at the 95th
// percentile of engine cost (the very costliest are one-off picture loads, not the screen's
// animation), beside the costliest.
struct ScreenCost {
    std::vector<FrameCost> frames;
    double engine = 0, bare = 0;
    // Longest handling of the autoplay's touches in one frame: a tap that leaves the screen
    // builds the next one (its pictures loaded) right there.
    double input = 0;
    FrameCost busiest() const {
        std::vector<FrameCost> sorted = frames;
        std::sort(sorted.begin(), sorted.end(), [](const FrameCost& a, const FrameCost& b) { return a.engine < b.engine; });
        return sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    }
    double costliest() const {
        double m = 0;
        for (const FrameCost& f : frames) m = std::max(m, f.engine);
        return m;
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

int runOne(int w, int h, bool draw) {
    // The game logs to standard output: the table goes to the original one, the log nowhere.
    std::FILE* out = fdopen(dup(1), "w");
    if (std::FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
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
    DisplayOptions options;
    options.width = w;
    options.height = h;
    options.headless = true;
    std::unique_ptr<Display> display = Display::open(options);
    if (!display) return 1;
    lacebloomSurfaceCreated(w, h);

    desktop::AutoplaySink sink;
    sink.touchBegin = [](int id, float x, float y) { entry::touchesBegin(id, x, y); };
    sink.touchMove = [](int id, float x, float y) { entry::touchesMove({{id, x, y}}); };
    sink.touchEnd = [](int id, float x, float y) { entry::touchesEnd(id, x, y); };
    sink.key = [](int code) { entry::keyDown(code); };
    desktop::AutoplayOptions autoplayOptions;
    autoplayOptions.speed = 4;
    desktop::Autoplay autoplay(sink, autoplayOptions);

    Director& d = Director::shared();
    d.setDrawingEnabled(draw);
    RecordingRenderer recorder(display->getRenderer(), h);
    SDL_Renderer* sdl = display->getSDLRenderer();
    std::map<std::string, ScreenCost> costs;
    std::vector<std::string> order;
    using Clock = std::chrono::steady_clock;
    const float dt = 1.0f / 60;
    double clock = 0;
    for (long frame = 0; frame < 60 * 60 * 10 && !autoplay.finished() && !autoplay.stuck() && !d.isEnded(); ++frame) {
        const auto i0 = Clock::now();
        autoplay.step(clock);
        const double input = std::chrono::duration<double, std::milli>(Clock::now() - i0).count();
        clock += dt;
        const std::string screen = autoplay.screens().empty() ? "start" : autoplay.screens().back();
        recorder.clear();
        if (draw) d.setRenderer(&recorder);
        const auto t0 = Clock::now();
        d.mainLoop(dt);
        if (draw) display->present();
        const auto t1 = Clock::now();
        d.setRenderer(&display->getRenderer());
        double bare = 0;
        if (draw) {
            const auto b0 = Clock::now();
            replay(sdl, recorder.calls);
            bare = std::chrono::duration<double, std::milli>(Clock::now() - b0).count();
        }
        const double engine = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (!costs.count(screen)) order.push_back(screen);
        ScreenCost& c = costs[screen];
        c.frames.push_back(FrameCost{engine, bare, recorder.quads});
        c.engine += engine;
        c.bare += bare;
        c.input = std::max(c.input, input);
    }
    std::fprintf(out, "%dx%d %s%s\n", w, h, draw ? "update+draw" : "update only",
                autoplay.finished() ? "" : " (the play did not finish)");
    if (draw) {
        std::fprintf(out, "  %-20s %6s %9s %9s %6s | %8s %8s %6s %6s | %8s %8s\n", "screen", "frames", "engine_ms",
                     "bare_ms", "ratio", "p95_ms", "its_bare", "ratio", "quads", "max_ms", "input_ms");
    } else {
        std::fprintf(out, "  %-20s %6s %9s %8s %8s %8s\n", "screen", "frames", "update_ms", "p95_ms", "max_ms",
                     "input_ms");
    }
    for (const std::string& screen : order) {
        const ScreenCost& c = costs[screen];
        const double n = static_cast<double>(c.frames.size());
        const FrameCost b = c.busiest();
        if (draw) {
            std::fprintf(out, "  %-20s %6zu %9.3f %9.3f %6.2f | %8.3f %8.3f %6.2f %6ld | %8.3f %8.3f\n",
                         screen.c_str(), c.frames.size(), c.engine / n, c.bare / n, c.bare > 0 ? c.engine / c.bare : 0,
                         b.engine, b.bare, b.bare > 0 ? b.engine / b.bare : 0, b.quads, c.costliest(), c.input);
        } else {
            std::fprintf(out, "  %-20s %6zu %9.3f %8.3f %8.3f %8.3f\n", screen.c_str(), c.frames.size(), c.engine / n,
                         b.engine, c.costliest(), c.input);
        }
    }
    std::fflush(out);
    std::error_code ignored;
    std::filesystem::remove_all(writable, ignored);
    close(fd);
    // The game's singletons live to the end of the process, as on the phone.
    std::_Exit(autoplay.finished() ? 0 : 3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) {
        int w = 0, h = 0;
        if (std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
        return runOne(w, h, std::strcmp(argv[2], "draw") == 0);
    }
    // Every configuration in a fresh process: the game's state is process-wide.
    const char* configs[][2] = {{"540x960", "draw"}, {"1080x1920", "draw"}, {"540x960", "update"}, {"1080x1920", "update"}};
    int status = 0;
    for (const auto& c : configs) {
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/proc/self/exe", argv[0], c[0], c[1], static_cast<char*>(nullptr));
            _exit(127);
        }
        int s = 0;
        waitpid(pid, &s, 0);
        if (!WIFEXITED(s) || WEXITSTATUS(s) != 0) status = 1;
    }
    return status;
}
