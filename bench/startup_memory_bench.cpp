// Start-up time and memory of the desktop program, measured from outside as a user sees them.
//
//   startup_memory_bench [--runs N] [--startup-only] [--memory-only] [--makeovers N]
//                        [--game PROGRAM] [WxH...]
//
//  1. Cold start at each size (540x960 and 1080x1920 by default), N runs (default 9) each
//     alternating which starts first: `lacebloom --headless --size WxH --frames 1` beside two
//     bare SDL programs (this one, with --bare WxH) with the game's display setup that load,
//     draw and present the pictures the game's first frame shows: one draws each at its own
//     size, the other (--as-drawn) where and at the size the game's first frame draws it, which
//     is the same frame (checked once a size: the game's --screenshot against the bare frame,
//     --frame FILE). Timed from fork to the first frame presented (each program says so on its
//     output the moment it has presented; the game's log line "first frame presented", printed
//     with --verbose) and to the exit. Medians; the ratios to the bare programs are the figures.
//  2. Peak resident memory over a headless autoplayed makeover at 540x960 (goal: 60 MB) and at
//     1080x1920, and the resident memory after each of 20 makeovers in one process (the
//     autoplay logs it): growth from the second makeover to the last shows a leak.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The pixel format of the game's headless target (lb::Display).
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

// What the game's first frame shows, and all it opens before it (seen with strace -e openat):
// the splash and its spinner; on a screen narrower than 9:16 the splash's bleed above and below.
const char* const kFirstFramePictures[] = {"CrossPromoX/splash-kippetto-portrait.png",
                                           "CrossPromoX/loading_circle.png"};
const char* const kBleedPictures[] = {"CrossPromoX/splash-kippetto-portrait_bleed_bottom.png",
                                      "CrossPromoX/splash-kippetto-portrait_bleed_top.png"};

// What each program prints the moment its first frame is presented.
constexpr const char* kGamePresented = "first frame presented";
constexpr const char* kBarePresented = "bare: first frame presented";

// Where the game's first frame puts the splash and its bleed strips (lacebloom's ScreenLayout:
// the art is 1024 pixels high with 576 across to keep in view) and its spinner (0.45 of its
// size at a quarter turn's fraction of a second, 22.5 % up the splash), on a width x height
// screen, in SDL pixels.
struct Placed {
    const char* picture;
    SDL_FRect at;
    double degrees = 0;
};

std::vector<Placed> asTheGameDrawsThem(int width, int height) {
    const float scale = std::min(height / 1024.0f, width / 576.0f);
    const float w = 768 * scale, h = 1024 * scale;
    const float x = (width - w) / 2, y = (height - h) / 2;
    std::vector<Placed> placed;
    placed.push_back({kFirstFramePictures[0], {x, y, w, h}});
    if (static_cast<long>(height) * 9 > static_cast<long>(width) * 16) {
        const float strip = 192 * scale;
        placed.push_back({kBleedPictures[0], {x, y + h, w, strip}});
        placed.push_back({kBleedPictures[1], {x, y - strip, w, strip}});
    }
    // The spinner turns once a second; the first frame is 1/60 s in.
    const float side = 220 * 0.45f * scale;
    placed.push_back({kFirstFramePictures[1], {width / 2.0f - side / 2, y + h * (1 - 0.225f) - side / 2, side, side}, 6});
    return placed;
}

// The game's headless display setup (lb::Display): the offscreen video driver, a surface in
// memory in the game's target format, SDL's software renderer on it; then each picture loaded,
// made a texture and drawn once (at its own size, or as the game draws it), and the frame
// presented. With a frame file, the presented frame is written there (after the timing).
int bare(int width, int height, bool asDrawn, const char* frameFile) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTargetFormat);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const std::string root = std::string(LACEBLOOM_RESOURCE_ROOT) + "/Images/";
    std::vector<Placed> pictures;
    if (asDrawn) {
        pictures = asTheGameDrawsThem(width, height);
    } else {
        for (const char* picture : kFirstFramePictures) pictures.push_back({picture, {0, 0, -1, -1}});
        if (static_cast<long>(height) * 9 > static_cast<long>(width) * 16)
            for (const char* picture : kBleedPictures) pictures.push_back({picture, {0, 0, -1, -1}});
    }
    std::vector<SDL_Texture*> textures;
    for (const Placed& picture : pictures) {
        SDL_Surface* surface = IMG_Load((root + picture.picture).c_str());
        if (!surface) continue;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FRect at = picture.at;
        if (at.w < 0) at = SDL_FRect{0, 0, float(surface->w), float(surface->h)};
        SDL_FreeSurface(surface);
        if (!texture) continue;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        if (picture.degrees != 0) SDL_RenderCopyExF(renderer, texture, nullptr, &at, picture.degrees, nullptr, SDL_FLIP_NONE);
        else SDL_RenderCopyF(renderer, texture, nullptr, &at);
        textures.push_back(texture);
    }
    SDL_RenderPresent(renderer);
    std::printf("%s\n", kBarePresented);
    std::fflush(stdout);
    if (frameFile) IMG_SavePNG(target, frameFile);
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    IMG_Quit();
    SDL_Quit();
    return textures.size() == pictures.size() ? 0 : 1;
}

// Pixels (of all) that differ between two frames of the same size, inside and outside a box,
// and by how much at most outside it; -1 when they cannot be read.
struct FrameDifference {
    long inside = -1, outside = -1, total = 0;
    int largestOutside = 0;
};

FrameDifference compareFrames(const std::string& a, const std::string& b, const SDL_Rect& box) {
    FrameDifference d;
    SDL_Surface* rawA = IMG_Load(a.c_str());
    SDL_Surface* rawB = IMG_Load(b.c_str());
    SDL_Surface* fa = rawA ? SDL_ConvertSurfaceFormat(rawA, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* fb = rawB ? SDL_ConvertSurfaceFormat(rawB, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (fa && fb && fa->w == fb->w && fa->h == fb->h) {
        d.inside = d.outside = 0;
        for (int y = 0; y < fa->h; ++y)
            for (int x = 0; x < fa->w; ++x) {
                const Uint8* p = static_cast<const Uint8*>(fa->pixels) + y * fa->pitch + x * 4;
                const Uint8* q = static_cast<const Uint8*>(fb->pixels) + y * fb->pitch + x * 4;
                int most = 0;
                for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(p[k] - q[k]));
                ++d.total;
                if (!most) continue;
                const SDL_Point at{x, y};
                if (SDL_PointInRect(&at, &box)) {
                    ++d.inside;
                } else {
                    ++d.outside;
                    d.largestOutside = std::max(d.largestOutside, most);
                }
            }
    }
    for (SDL_Surface* s : {rawA, rawB, fa, fb})
        if (s) SDL_FreeSurface(s);
    return d;
}

struct Child {
    double seconds = 0;
    double presentedSeconds = -1;  // when the marker line came, if one was looked for
    long peakKilobytes = 0;
    int status = -1;
    std::string output;
};

Child spawn(const std::vector<std::string>& args, const char* marker = nullptr) {
    Child child;
    int out[2];
    if (pipe(out) != 0) return child;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LACEBLOOM_SERVER_URL", "http://127.0.0.1:9", 1);  // discard port: refused at once
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        child.output.append(buffer, static_cast<size_t>(n));
        if (marker && child.presentedSeconds < 0 && child.output.find(marker) != std::string::npos)
            child.presentedSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    child.peakKilobytes = usage.ru_maxrss;
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return child;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string scratch() {
    char pattern[] = "/tmp/lacebloom-bench-XXXXXX";
    return mkdtemp(pattern) ? pattern : "/tmp";
}

void usage() {
    std::printf(
        "usage: startup_memory_bench [--runs N] [--startup-only | --memory-only] [--makeovers N]\n"
        "                            [--game PROGRAM] [WxH...]\n"
        "  start-up to the first frame presented and to the exit, beside bare SDL programs with\n"
        "  the game's display setup drawing what the game's first frame shows, each picture at its\n"
        "  own size and as the game draws it (N runs, default 9,\n"
        "  at each size, default 540x960 and 1080x1920); then peak memory over one makeover and over\n"
        "  N makeovers (default 20) in one process at 540x960 and 1080x1920; --game: another build\n"
        "  of the desktop program (one that logs \"first frame presented\")\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        int w = 540, h = 960;
        if (argc > 2 && std::sscanf(argv[2], "%dx%d", &w, &h) != 2) return 2;
        bool asDrawn = false;
        const char* frameFile = nullptr;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--as-drawn") == 0) asDrawn = true;
            else if (std::strcmp(argv[i], "--frame") == 0 && i + 1 < argc) frameFile = argv[++i];
            else return 2;
        }
        return bare(w, h, asDrawn, frameFile);
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string game = LACEBLOOM_PROGRAM;
    int runs = 9, makeovers = 20;
    bool startup = true, memory = true;
    std::vector<std::string> sizes;
    for (int i = 1; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) game = argv[++i];
        else if (std::strcmp(argv[i], "--makeovers") == 0 && i + 1 < argc) makeovers = std::max(2, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--startup-only") == 0) memory = false;
        else if (std::strcmp(argv[i], "--memory-only") == 0) startup = false;
        else if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) sizes.push_back(argv[i]);
        else if (std::isdigit(static_cast<unsigned char>(argv[i][0]))) makeovers = std::max(2, std::atoi(argv[i]));
        else {
            usage();
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    if (sizes.empty()) sizes = {"540x960", "1080x1920"};

    for (const std::string& size : startup ? sizes : std::vector<std::string>()) {
        int width = 0, height = 0;
        std::sscanf(size.c_str(), "%dx%d", &width, &height);
        // The bare program drawing as the game does presents the game's first frame: checked
        // first (the spinner, turned by two different rasterisers, is told apart).
        const std::string shots = scratch();
        const std::string gameShot = shots + "/game.png", bareShot = shots + "/bare.png";
        Child shotGame = spawn({game, "--headless", "--size", size, "--frames", "1", "--writable-dir", shots,
                                "--screenshot", gameShot});
        Child shotBare = spawn({self, "--bare", size, "--as-drawn", "--frame", bareShot});
        const Placed spinner = asTheGameDrawsThem(width, height).back();
        const SDL_Rect spinnerBox{int(spinner.at.x) - 4, int(spinner.at.y) - 4, int(spinner.at.w) + 8,
                                  int(spinner.at.h) + 8};
        const FrameDifference same = compareFrames(gameShot, bareShot, spinnerBox);
        std::filesystem::remove_all(shots);
        if (shotGame.status != 0 || shotBare.status != 0 || same.outside < 0) {
            std::fprintf(stderr, "the first frames could not be compared (game %d, bare %d)\n", shotGame.status,
                         shotBare.status);
            return 1;
        }

        std::vector<double> gamePresented, barePresented, drawnPresented, gameTimes, bareTimes, drawnTimes,
            gamePeaks, barePeaks, drawnPeaks;
        for (int i = 0; i < runs; ++i) {
            const std::string writable = scratch();
            Child g, b, d;
            if (i % 2 == 0) {
                b = spawn({self, "--bare", size}, kBarePresented);
                d = spawn({self, "--bare", size, "--as-drawn"}, kBarePresented);
            }
            // --verbose: the log, with the line that says the first frame is presented, comes here.
            g = spawn({game, "--headless", "--size", size, "--frames", "1", "--writable-dir", writable, "--verbose"},
                      kGamePresented);
            std::filesystem::remove_all(writable);
            if (i % 2 == 1) {
                d = spawn({self, "--bare", size, "--as-drawn"}, kBarePresented);
                b = spawn({self, "--bare", size}, kBarePresented);
            }
            if (g.status != 0 || b.status != 0 || d.status != 0 || g.presentedSeconds < 0 ||
                b.presentedSeconds < 0 || d.presentedSeconds < 0) {
                std::fprintf(stderr, "start-up run failed (game %d, bare %d, bare as drawn %d)\n%s", g.status,
                             b.status, d.status, g.output.c_str());
                return 1;
            }
            gamePresented.push_back(g.presentedSeconds * 1000);
            barePresented.push_back(b.presentedSeconds * 1000);
            drawnPresented.push_back(d.presentedSeconds * 1000);
            gameTimes.push_back(g.seconds * 1000);
            bareTimes.push_back(b.seconds * 1000);
            drawnTimes.push_back(d.seconds * 1000);
            gamePeaks.push_back(g.peakKilobytes / 1024.0);
            barePeaks.push_back(b.peakKilobytes / 1024.0);
            drawnPeaks.push_back(d.peakKilobytes / 1024.0);
        }
        const double gp = median(gamePresented), bp = median(barePresented), dp = median(drawnPresented),
                     ge = median(gameTimes), be = median(bareTimes), de = median(drawnTimes);
        std::printf("cold start, %s headless, median of %d:\n", size.c_str(), runs);
        std::printf("  to the first frame presented: game %.1f ms, bare SDL %.1f ms, ratio %.2f\n", gp, bp,
                    bp > 0 ? gp / bp : 0);
        std::printf("  to the exit:                  game %.1f ms, bare SDL %.1f ms, ratio %.2f\n", ge, be,
                    be > 0 ? ge / be : 0);
        std::printf("  peak RSS game %.1f MB, bare %.1f MB\n", median(gamePeaks), median(barePeaks));
        std::printf("  bare SDL drawing as the game does (the same frame: %ld of %ld pixels differ outside the "
                    "spinner, by at most %d; %ld inside it):\n",
                    same.outside, same.total, same.largestOutside, same.inside);
        std::printf("    to the first frame presented: %.1f ms, ratio %.2f; to the exit: %.1f ms, ratio %.2f; "
                    "peak RSS %.1f MB\n",
                    dp, dp > 0 ? gp / dp : 0, de, de > 0 ? ge / de : 0, median(drawnPeaks));
        std::fflush(stdout);
    }
    if (!memory) return 0;

    // Memory at the phone sizes: one makeover, then 20 in one process (the autoplay logs the
    // resident memory after each).
    int status = 0;
    for (const char* size : {"540x960", "1080x1920"}) {
        const std::string writable = scratch();
        Child one = spawn({game, "--headless", "--size", size, "--fixed-dt", "0.0166667", "--autoplay",
                           "--autoplay-speed", "4", "--writable-dir", writable});
        std::filesystem::remove_all(writable);
        std::printf("peak RSS over one headless makeover (%s): %.1f MB%s%s\n", size, one.peakKilobytes / 1024.0,
                    std::strcmp(size, "540x960") == 0 ? (one.peakKilobytes <= 60 * 1024 ? " (goal 60 MB: met)"
                                                                                        : " (goal 60 MB: over)")
                                                      : "",
                    one.status == 0 ? "" : " (the play did not finish)");

        const std::string writable2 = scratch();
        Child many = spawn({game, "--headless", "--size", size, "--fixed-dt", "0.0166667", "--autoplay",
                            "--autoplay-speed", "8", "--autoplay-makeovers", std::to_string(makeovers),
                            "--writable-dir", writable2, "--verbose"});  // the log, with its rss lines
        std::filesystem::remove_all(writable2);
        std::printf("%d makeovers in one process (%s): peak RSS %.1f MB%s\n", makeovers, size,
                    many.peakKilobytes / 1024.0, many.status == 0 ? "" : " (the play did not finish)");
        long second = 0, last = 0;
        size_t at = 0;
        while ((at = many.output.find("autoplay: makeover ", at)) != std::string::npos) {
            int n = 0;
            long rss = 0;
            size_t textures = 0;
            if (std::sscanf(many.output.c_str() + at, "autoplay: makeover %d done (rss %ld KB, %zu textures)", &n,
                            &rss, &textures) == 3) {
                std::printf("  after makeover %2d: RSS %.1f MB, %zu textures cached\n", n, rss / 1024.0, textures);
                if (n == 2) second = rss;
                last = rss;
            }
            ++at;
        }
        if (second > 0)
            std::printf("  growth from makeover 2 to %d: %+.1f MB\n", makeovers, (last - second) / 1024.0);
        if (one.status != 0 || many.status != 0) status = 1;
        std::fflush(stdout);
    }
    return status;
}
