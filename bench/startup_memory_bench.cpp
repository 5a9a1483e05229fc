// Start-up time and memory of the desktop program, measured from outside as a user sees them.
//
//  1. Cold start to the first drawn frame of the splash: `lacebloom --headless --frames 1`
//     from fork to exit, beside a bare SDL program (this one, with --bare) with the game's
//     display setup that loads, draws (each at its own size) and presents the same pictures
//     that the game opens before its first frame. Median of several runs, alternating which
//     starts first; the ratio is the figure.
//  2. Peak resident memory over a headless autoplayed makeover at 540x960 (goal: 60 MB) and at
//     1080x1920, and the resident memory after each of 20 makeovers in one process (the
//     autoplay logs it): growth from the second makeover to the last shows a leak.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The pixel format of the game's headless target (lb::Display).
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

// What the game opens before it draws its first frame (seen with strace -e openat).
const char* const kFirstFramePictures[] = {
    "CrossPromoX/splash-kippetto-portrait.png", "CrossPromoX/loading_circle.png",
    "0_MainMenuScene/background.png",           "0_MainMenuScene/play.png",
    "0_MainMenuScene/button_dailybonus.png",    "0_MainMenuScene/button_rateus.png",
    "0_MainMenuScene/more_fun.png",             "VelkoParentalControls/ppx_showBtn.png",
    "VelkoParentalControls/ppx_background.png", "VelkoParentalControls/ppx_header.png",
    "VelkoParentalControls/ppx_accept.png",     "Icon@2x.png",
    "particles/sparkle.png",
};

// The game's headless display setup (lb::Display): the offscreen video driver, a surface in
// memory in the game's target format, SDL's software renderer on it; then each picture loaded,
// made a texture and drawn once at its own size, and the frame presented.
int bare() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, kTargetFormat);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const std::string root = std::string(LACEBLOOM_RESOURCE_ROOT) + "/Images/";
    std::vector<SDL_Texture*> textures;
    for (const char* picture : kFirstFramePictures) {
        SDL_Surface* surface = IMG_Load((root + picture).c_str());
        if (!surface) continue;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        const SDL_Rect at{0, 0, surface->w, surface->h};
        SDL_FreeSurface(surface);
        if (!texture) continue;
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        textures.push_back(texture);
    }
    SDL_RenderPresent(renderer);
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    IMG_Quit();
    SDL_Quit();
    return textures.size() == sizeof kFirstFramePictures / sizeof *kFirstFramePictures ? 0 : 1;
}

struct Child {
    double seconds = 0;
    long peakKilobytes = 0;
    int status = -1;
    std::string output;
};

Child spawn(const std::vector<std::string>& args) {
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
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) child.output.append(buffer, static_cast<size_t>(n));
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

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return bare();
    const std::string self = "/proc/self/exe";
    const std::string game = LACEBLOOM_PROGRAM;
    const int runs = 9;

    std::vector<double> gameTimes, bareTimes, gamePeaks, barePeaks;
    for (int i = 0; i < runs; ++i) {
        const std::string writable = scratch();
        Child g, b;
        if (i % 2 == 0) b = spawn({std::filesystem::read_symlink(self).string(), "--bare"});
        g = spawn({game, "--headless", "--frames", "1", "--writable-dir", writable});
        std::filesystem::remove_all(writable);
        if (i % 2 == 1) b = spawn({std::filesystem::read_symlink(self).string(), "--bare"});
        if (g.status != 0 || b.status != 0) {
            std::fprintf(stderr, "start-up run failed (game %d, bare %d)\n%s", g.status, b.status, g.output.c_str());
            return 1;
        }
        gameTimes.push_back(g.seconds * 1000);
        gamePeaks.push_back(g.peakKilobytes / 1024.0);
        barePeaks.push_back(b.peakKilobytes / 1024.0);
        bareTimes.push_back(b.seconds * 1000);
    }
    const double gm = median(gameTimes), bm = median(bareTimes);
    std::printf("cold start to the first splash frame, 540x960 headless, median of %d:\n", runs);
    std::printf("  game %.1f ms, bare SDL %.1f ms, ratio %.2f; peak RSS game %.1f MB, bare %.1f MB\n", gm, bm,
                bm > 0 ? gm / bm : 0, median(gamePeaks), median(barePeaks));

    // Memory at the phone sizes: one makeover, then 20 in one process (the autoplay logs the
    // resident memory after each).
    const int makeovers = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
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
