// Frame cost of every game screen along a whole makeover played by the autoplay, on the headless
// software renderer, beside the cost of drawing the very same quads (and clips) with bare SDL
// calls right after each frame; and, in a second pass, the update-only cost (drawing off).
//
//   playthrough_bench            runs every configuration, each in a fresh process
//   playthrough_bench WxH draw   one configuration: per-screen table on standard output
//   playthrough_bench WxH update
//   playthrough_bench --window   the same drawing in a real window with the default renderer
//                                (run under Xvfb: opengl on llvmpipe), vsync off
//   playthrough_bench WxH draw window
//   playthrough_bench --scenes   from the main menu's Play to the character selection, and from
//                                the selection's tap to the facial scene, beside bare SDL loading
//                                the same pictures (headless, then windowed when $DISPLAY is set)
//   playthrough_bench WxH scenes [window]
//
// Per screen: frames seen, mean engine ms per frame (update + draw + present), mean bare ms,
// ratio of the sums, and the busiest frame (the costliest one: particles running, grid sliding
// in, the photo frame spinning) with its bare cost and quad count, the costliest frame, and
// input_ms: the longest handling of the autoplay's touches in one frame, which for the tap that
// leaves a screen is the building of the next one (from the main menu's Play to the character
// selection, and so on). Times are wall-clock on a shared machine: the ratio is the figure.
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
#include <vector>

#include "Autoplay.h"
#include "CharacterSelectionScene.h"
#include "SoapScene.h"
#include "engine/Director.h"
#include "engine/Display.h"
#include "engine/FileUtils.h"
#include "engine/HostEntry.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "engine/Texture2D.h"

using namespace lb;

namespace {

SDL_BlendMode sdlBlend(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : b == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// Waits until what was drawn and presented is really done: llvmpipe works behind the GL calls
// (a no-op on the software renderer, which draws as it is asked).
void finishDrawing(SDL_Renderer* sdl) {
    using GlFinish = void (*)();
    static GlFinish glFinish = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl, &info) == 0 && info.name && std::strncmp(info.name, "opengl", 6) == 0)
            glFinish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    }
    SDL_RenderFlush(sdl);
    if (glFinish) glFinish();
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
    // Bare SDL draws straight to the window, as the engine does unless it keeps its frames.
    SDL_Texture* target = SDL_GetRenderTarget(sdl);
    if (target) SDL_SetRenderTarget(sdl, nullptr);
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
    finishDrawing(sdl);
    if (target) SDL_SetRenderTarget(sdl, target);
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

int runOne(int w, int h, Mode mode, bool window) {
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
    DisplayOptions options;
    options.width = w;
    options.height = h;
    options.headless = !window;
    options.vsync = false;  // honoured under Xvfb: frames would wait for the refresh
    std::unique_ptr<Display> display = Display::open(options);
    if (!display) return 1;
    lacebloomSurfaceCreated(w, h);

    hostkit::AutoplaySink sink;
    sink.touchBegin = [](int id, float x, float y) { entry::touchesBegin(id, x, y); };
    sink.touchMove = [](int id, float x, float y) { entry::touchesMove({{id, x, y}}); };
    sink.touchEnd = [](int id, float x, float y) { entry::touchesEnd(id, x, y); };
    sink.key = [](int code) { entry::keyDown(code); };
    hostkit::AutoplayOptions autoplayOptions;
    autoplayOptions.speed = 4;
    hostkit::Autoplay autoplay(sink, autoplayOptions);

    Director& d = Director::shared();
    d.setDrawingEnabled(draw);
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
                                      -1, 0, keysBefore, {}, 0});
        pending = &changes.back();
    };
    for (long frame = 0; frame < 60 * 60 * 10 && !autoplay.finished() && !autoplay.stuck() && !d.isEnded(); ++frame) {
        if (mode == Mode::Scenes && !pending) keysBefore = pictureKeys();
        const auto i1 = Clock::now();
        autoplay.step(clock);
        if (mode == Mode::Scenes) noteChange(i1);
        const double input = std::chrono::duration<double, std::milli>(Clock::now() - i1).count();
        clock += dt;
        const std::string screen = autoplay.screens().empty() ? "start" : autoplay.screens().back();
        recorder.clear();
        if (draw) d.setRenderer(&recorder);
        const auto t0 = Clock::now();
        d.mainLoop(dt);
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
                        const auto b0 = Clock::now();
                        replay(sdl, recorder.calls);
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
        double bare = 0;
        if (replayFrames) {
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
        }
        std::fflush(out);
        std::error_code ignored;
        std::filesystem::remove_all(writable, ignored);
        close(fd);
        std::_Exit(autoplay.finished() && changes.size() == 2 ? 0 : 3);
    }
    std::fprintf(out, "%dx%d %s%s, %s renderer%s\n", w, h, draw ? "update+draw" : "update only",
                 autoplay.finished() ? "" : " (the play did not finish)", display->getDriverName().c_str(),
                 window ? " in a window, vsync off" : ", headless");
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

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The two screen changes, several runs of each configuration: medians.
int sceneChanges(const char* self) {
    const int runs = 5;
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
        };
        std::map<std::string, Figures> figures;
        std::vector<std::string> order;
        for (int r = 0; r < runs; ++r) {
            std::string output;
            std::vector<std::string> args{config.first, "scenes"};
            if (config.second) args.push_back("window");
            if (runChild(self, args, true, &output) != 0) status = 1;
            size_t at = 0;
            while (at < output.size()) {
                const size_t end = std::min(output.find('\n', at), output.size());
                const std::string line = output.substr(at, end - at);
                at = end + 1;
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

int main(int argc, char** argv) {
    if (argc == 3 || argc == 4) {
        int w = 0, h = 0;
        if (std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
        const Mode mode = std::strcmp(argv[2], "draw") == 0     ? Mode::Draw
                          : std::strcmp(argv[2], "scenes") == 0 ? Mode::Scenes
                                                                : Mode::Update;
        return runOne(w, h, mode, argc == 4 && std::strcmp(argv[3], "window") == 0);
    }
    if (argc == 2 && std::strcmp(argv[1], "--scenes") == 0) return sceneChanges(argv[0]);
    // Every configuration in a fresh process: the game's state is process-wide.
    std::vector<std::vector<std::string>> configs = {
        {"540x960", "draw"}, {"1080x1920", "draw"}, {"540x960", "update"}, {"1080x1920", "update"}};
    if (argc == 2 && std::strcmp(argv[1], "--window") == 0)
        configs = {{"540x960", "draw", "window"}, {"1080x1920", "draw", "window"}};
    else if (argc != 1)
        return 2;
    int status = 0;
    for (const auto& c : configs)
        if (runChild(argv[0], c, false, nullptr) != 0) status = 1;
    return status;
}
