// The desktop program: opens a portrait window (or a headless surface) and drives the game
// with the same calls the phone's host makes.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "DesktopHost.h"
#include "PlayScript.h"
#include "WriteKillSwitch.h"
#include "engine/Director.h"
#include "engine/Display.h"
#include "engine/FileUtils.h"
#include "engine/HostEntry.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/TextureCache.h"

#include "DemoScene.h"

#ifdef LACEBLOOM_HAVE_GAME
#include "VelkoAdServiceX.h"
#endif

#ifndef LACEBLOOM_RESOURCE_ROOT
#define LACEBLOOM_RESOURCE_ROOT "."
#endif

namespace {

// These must match the constants of the same names in PlayScript.cpp, since both sets end up in
// lb::entry::keyDown.
constexpr int kBackKey = 4;
constexpr int kMenuKey = 82;

// The defaults double as "not given": an empty string, a fixedDt of 0 and frames of -1 each mean
// the option was absent. A frames value of 0 is a real limit, but normally still lets one frame be
// drawn, because the count is checked after rendering.
struct Options {
    int width = 540, height = 960;
    bool headless = false;
    double fixedDt = 0;
    long frames = -1;
    std::string screenshot;
    std::string writableDir;
    std::string script;
    std::string resources = LACEBLOOM_RESOURCE_ROOT;
    bool offline = false;
    bool loseContextOnForeground = false;
    bool demo = false;
    bool autoplay = false;
    int autoplayMakeovers = 1;
    int autoplaySpeed = 1;
    std::string autoplayShots;
    long monkeyEvents = 0;
    unsigned long monkeySeed = 1;
    int daysLater = 0;
    bool verbose = false;
};

// Goes to stdout when asked for with --help and to stderr after a bad argument. The text is kept
// by hand, so an option added to parseArgs has to be added here too.
void usage(FILE* to) {
    std::fprintf(to,
                 "usage: lacebloom [options]\n"
                 "  --size WxH            window size in pixels (default 540x960)\n"
                 "  --headless            no window: draw into memory, dummy audio\n"
                 "  --fixed-dt S          every frame advances the clock by S seconds\n"
                 "  --frames N            quit after N frames\n"
                 "  --screenshot FILE     save the last frame as a PNG\n"
                 "  --writable-dir DIR    folder for settings and saved files\n"
                 "  --script FILE         play a script (wait, tap, drag, key back|menu,\n"
                 "                        background, foreground, screenshot FILE, quit)\n"
                 "  --resources DIR       folder that holds Images/ (default: the source tree)\n"
                 "  --offline             the network counts as unreachable\n"
                 "  --verbose             print the whole log here (otherwise it goes to\n"
                 "                        lacebloom.log in the writable folder)\n"
                 "  --days-later N        start as if N days had passed since the last visit\n"
                 "                        (the daily bonus of the next day, at once)\n"
                 "  --demo                show the engine demo instead of the game\n"
                 "  --autoplay            the game plays a whole makeover by itself, then quits\n"
                 "                        (exit status 3 when the play gets stuck)\n"
                 "  --autoplay-makeovers N  makeovers played before quitting (default 1)\n"
                 "  --autoplay-speed N    N drag moves a frame, N times shorter pauses\n"
                 "  --autoplay-shots DIR  a PNG of each screen the autoplay reaches, into DIR\n"
                 "  --monkey SEED:N       during --autoplay, N random taps, drags and keys on\n"
                 "                        every screen first\n"
                 "  --lose-context-on-foreground\n"
                 "                        re-create the rendering context when coming back\n"
                 "                        from the background, as some phones do\n");
}

// Stops at the first bad argument with error filled in; o may then be partly changed, and main
// does not go on with it. When an option is repeated, the later one wins. --help ends the process
// from in here.
bool parseArgs(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. The argument is taken whatever it looks like: in "--script --demo" the
        // script is a file named "--demo".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        char* end = nullptr;
        if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-makeovers") {
            if (!value(v)) return false;
            o.autoplayMakeovers = static_cast<int>(std::strtol(v.c_str(), &end, 10));
            // end stays on the first character that is not a digit, so "3x" is refused. An empty
            // value reads as 0 and falls to the lower bound.
            if (*end || o.autoplayMakeovers < 1 || o.autoplayMakeovers > 100000) {
                error = "--autoplay-makeovers wants a count";
                return false;
            }
        } else if (a == "--autoplay-shots") {
            if (!value(o.autoplayShots)) return false;
        } else if (a == "--autoplay-speed") {
            if (!value(v)) return false;
            o.autoplaySpeed = static_cast<int>(std::strtol(v.c_str(), &end, 10));
            if (*end || o.autoplaySpeed < 1 || o.autoplaySpeed > 100) {
                error = "--autoplay-speed wants 1 to 100";
                return false;
            }
        } else if (a == "--monkey") {
            if (!value(v)) return false;
            char colon = 0, rest = 0;
            // The last %c is there to catch leftovers: "7:1500" fills three fields, while
            // "7:1500x" fills four and is refused. The separator is read as a character and
            // compared afterwards.
            if (std::sscanf(v.c_str(), "%lu%c%ld%c", &o.monkeySeed, &colon, &o.monkeyEvents, &rest) != 3 ||
                colon != ':' || o.monkeyEvents < 0) {
                error = "--monkey wants SEED:EVENTS, e.g. 7:1500";
                return false;
            }
        } else if (a == "--days-later") {
            if (!value(v)) return false;
            const long days = std::strtol(v.c_str(), &end, 10);
            // 0 is a valid count here, so an empty value, which strtol also reads as 0, needs its
            // own test. The range is checked while the number is still a long, before it is
            // narrowed to int.
            if (v.empty() || *end || days < 0 || days > 36500) {
                error = "--days-later wants a count of days from 0 to 36500";
                return false;
            }
            o.daysLater = static_cast<int>(days);
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--lose-context-on-foreground") {
            o.loseContextOnForeground = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // Same trick as in --monkey: exactly three fields means nothing follows the height, so
            // "540x960px" is refused. Both sides must lie between 1 and 8192.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
                w <= 0 || h <= 0 || w > 8192 || h > 8192) {
                error = "--size wants WxH, e.g. 540x960";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            o.fixedDt = std::strtod(v.c_str(), &end);
            if (*end || !std::isfinite(o.fixedDt) || o.fixedDt <= 0 || o.fixedDt > 1) {
                error = "--fixed-dt wants seconds between 0 and 1";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            o.frames = std::strtol(v.c_str(), &end, 10);
            if (*end || o.frames < 0) {
                error = "--frames wants a count";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--writable-dir") {
            if (!value(o.writableDir)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--resources") {
            if (!value(o.resources)) return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// The terminal the program was started from. Unless --verbose, the engine's log (and anything
// written to standard error) goes to a file, and the terminal gets only a few lines: where
// things are kept, real problems (each once) and the outcome of the run.
std::FILE* gTerminal = stderr;

// The attribute lets the compiler check the arguments against the format. It sits on a separate
// declaration because GCC does not accept it in this place on a definition.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes to gTerminal and not to stderr, so its lines still reach the terminal once logToFile has
// pointed standard error at the log. Each line is flushed at once.
void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("lacebloom: ", gTerminal);
    std::vfprintf(gTerminal, format, args);
    std::fputc('\n', gTerminal);
    std::fflush(gTerminal);
    va_end(args);
}

// Sends the log and standard error into `path`; the terminal keeps its own descriptor.
bool logToFile(const std::string& path) {
    if (!lb::setLogFile(path)) return false;
    // There is no O_CREAT, so this works only if the file already exists after setLogFile.
    // O_APPEND puts each write at the current end of the file, so standard error does not
    // overwrite log lines written there by others. O_NOFOLLOW refuses a log path that is a
    // symbolic link.
    const int appendFd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    // The terminal has to be duplicated before dup2 below replaces descriptor 2, or there would be
    // no way left to reach it.
    const int terminalFd = ::dup(STDERR_FILENO);
    std::FILE* terminal = terminalFd >= 0 ? ::fdopen(terminalFd, "w") : nullptr;
    // Both halves are needed, so a failure of either undoes everything, including the log file set
    // above. fclose also closes terminalFd, which is why the descriptor is closed by itself only
    // when fdopen gave no stream.
    if (appendFd < 0 || !terminal) {
        if (appendFd >= 0) ::close(appendFd);
        if (terminal) std::fclose(terminal);
        else if (terminalFd >= 0) ::close(terminalFd);
        lb::setLogFile(std::string());
        return false;
    }
    // Text still buffered belongs to the terminal and has to leave before the descriptor changes
    // its target.
    std::fflush(stderr);
    ::dup2(appendFd, STDERR_FILENO);
    ::close(appendFd);
    gTerminal = terminal;
    // Held by a shared pointer so that copies of the sink's function object go on using one set.
    auto seen = std::make_shared<std::set<std::string>>();
    lb::setProblemSink([seen](const std::string& line) {
        // The size test comes first: after 100 different lines nothing more is stored or shown on
        // the terminal, which bounds both the set and the output. A line seen before fails the
        // insert and is dropped.
        if (seen->size() < 100 && seen->insert(line).second) say("%s", line.c_str());
    });
    return true;
}

#ifdef LACEBLOOM_HAVE_GAME
// A constant and not just a macro, so that main can test it in ordinary conditions that are
// compiled in both kinds of build.
constexpr bool kHaveGame = true;
#else
constexpr bool kHaveGame = false;
#endif

void startDemo(int width, int height) {
    lb::Director& director = lb::Director::shared();
    director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (lb::Scene* demo = desktop::createDemoScene()) director.runWithScene(demo);
}

// The host's surface-created call: first start, or again after the context was lost.
void surfaceCreated(bool demo, int width, int height) {
#ifdef LACEBLOOM_HAVE_GAME
    if (!demo) {
        // The game gets the same call for a first start and for a lost context; only the demo path
        // below has to tell the two apart, by whether the director already has a view.
        lacebloomSurfaceCreated(width, height);
        return;
    }
#endif
    if (!lb::Director::shared().hasView()) {
        startDemo(width, height);
    } else {
        // Textures belong to the rendering context and are gone with the old one, so they are
        // loaded again while the running scene is kept.
        lb::TextureCache::shared().reloadAllTextures();
        lb::Director::shared().setDefaultValues();
    }
}

}  // namespace

// Sets everything up in a fixed order, runs the frame loop, then saves what is left and shuts
// down. The exit status is 0 for a normal end, 1 when the display cannot be opened or the
// --screenshot picture cannot be saved, 2 for bad arguments or a bad script, and 3 when the
// autoplay ended unfinished.
int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!parseArgs(argc, argv, opt, error)) {
        std::fprintf(stderr, "lacebloom: %s\n", error.c_str());
        usage(stderr);
        return 2;
    }
    // Comes before the game and its paths are set up, so that the counting covers writes from the
    // very first one.
    desktop::installWriteKillSwitchFromEnvironment();
    if (opt.headless) {
        // The final 0 keeps a value already in the environment, so another driver can still be
        // chosen from outside. SDL reads these variables when it starts, so they have to be set
        // before the display is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    std::vector<desktop::ScriptCommand> commands;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script);
        if (!in) {
            std::fprintf(stderr, "lacebloom: cannot read script %s\n", opt.script.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        // The whole script is checked before a window opens, so a mistake in its last line ends
        // the program at once and not halfway through a run.
        if (!desktop::parsePlayScript(text.str(), commands, error)) {
            std::fprintf(stderr, "lacebloom: %s: %s\n", opt.script.c_str(), error.c_str());
            return 2;
        }
        // A script runs against a fixed clock so that it replays the same way every time.
        if (opt.fixedDt <= 0 && lb::entry::fixedFrameStep() <= 0) opt.fixedDt = 1.0 / 60;
    }
    // The step is handed on through the environment, and the final 1 makes it replace a value set
    // outside. Nine significant digits turn 1/60 into 0.0166666667. fixedStep is asked for only
    // after this, so that the loop's clock can use the same step.
    if (opt.fixedDt > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", opt.fixedDt);
        setenv("LACEBLOOM_FIXED_DT", text, 1);
    }
    const double fixedStep = lb::entry::fixedFrameStep();

    lb::entry::setPaths(opt.resources, opt.writableDir);
    lb::entry::setDaysLater(opt.daysLater);
    if (lb::FileUtils::shared().getResourceDirectory().empty())
        lb::FileUtils::shared().setResourceDirectory("Images");
    // Asked for after setPaths, so that --writable-dir can take effect. The log's name is appended
    // without a slash, so the path has to end in one.
    const std::string writable = lb::FileUtils::shared().getWritablePath();
    if (!opt.verbose) {
        const std::string logFile = writable + "lacebloom.log";
        if (logToFile(logFile)) {
            say("progress and the log (lacebloom.log) are kept in %s; --verbose prints the log here",
                writable.c_str());
        } else {
            say("cannot write the log to %s: %s; it is printed here", logFile.c_str(), std::strerror(errno));
        }
    }
    desktop::DesktopHostOptions hostOptions;
    hostOptions.offline = opt.offline;
    // Links open in the browser only for a person at the window.
    hostOptions.openLinks = !opt.headless && !opt.autoplay && opt.script.empty();
    // opt.demo is not yet forced on for a build without the game, hence the second test.
    if (!opt.demo && kHaveGame) say("photos are saved to %s", desktop::defaultPicturesFolder().c_str());
    desktop::registerDesktopHost(hostOptions);

    lb::DisplayOptions displayOptions;
    displayOptions.width = opt.width;
    displayOptions.height = opt.height;
    displayOptions.headless = opt.headless;
    // Pictures asked for on the command line may be taken after the last frame was shown (the
    // window closed, the game gone to the background); a plain play draws straight to the window.
    displayOptions.keepFrameAfterPresent = !opt.screenshot.empty() || !opt.script.empty() || !opt.autoplayShots.empty();
    std::unique_ptr<lb::Display> display = lb::Display::open(displayOptions);
    if (!display) {
        if (lb::Display::lastOpenFoundNoDisplay() && !opt.headless) {
            say("no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); "
                "use --headless to run without one");
        } else {
            say("cannot open the display%s", opt.verbose ? "" : " (the log says why)");
        }
        return 1;
    }
    // Nobody is there to close a dialog during a scripted run: messages are only logged.
    if (!opt.script.empty() || opt.autoplay) lb::setMessageBoxHandler(nullptr);
    lb::log("lacebloom: %d x %d, %s renderer%s", opt.width, opt.height,
            display->getDriverName().c_str(), opt.headless ? ", headless" : "");
    // Has to happen before surfaceCreated and before the later tests of opt.demo, so that a build
    // without the game takes the demo path throughout.
    if (!kHaveGame) opt.demo = true;
    surfaceCreated(opt.demo, opt.width, opt.height);
#ifdef LACEBLOOM_HAVE_GAME
    // A computer has no games-service account: report the sign-in as failed at once, as a phone
    // without one does, so the splash need not wait for its fall-back.
    if (!opt.demo) VelkoAdServiceX::sharedVelkoAdServiceX()->VAS_signInStatus(1);
#endif

    // A picture asked for on the command line: the terminal says where it went.
    auto saved = [&opt](const std::string& file) {
        lb::log("lacebloom: saved %s", file.c_str());
        if (!opt.verbose) say("saved %s", file.c_str());
    };
    bool running = true;
    bool inBackground = false;
    // True between a left press and its release. Moves without the button held are not passed on,
    // and neither is a release whose press was not seen.
    bool touchDown = false;
    // Filled by the script and the autoplay before a frame is drawn and emptied once it has been.
    // Names added in the background stay here until the next drawn frame or the end of the loop.
    std::vector<std::string> pendingShots;
    // The flag makes repeated calls harmless: a window can report both minimized and hidden, and a
    // script can ask as well, but the game is paused once. goForeground mirrors this.
    auto goBackground = [&] {
        if (inBackground) return;
        inBackground = true;
        lb::entry::pause();
    };
    auto goForeground = [&] {
        if (!inBackground) return;
        inBackground = false;
        // The new context and its textures are put in place before resume, so the game does not
        // wake up with pictures from the lost one.
        if (opt.loseContextOnForeground && display->recreateRenderer()) {
            surfaceCreated(opt.demo, opt.width, opt.height);
        }
        lb::entry::resume();
    };

    desktop::ScriptHost scriptHost;
    scriptHost.touchBegin = [](int id, float x, float y) { lb::entry::touchesBegin(id, x, y); };
    // touchesMove takes a list of touches; the inner braces make a list of one.
    scriptHost.touchMove = [](int id, float x, float y) { lb::entry::touchesMove({{id, x, y}}); };
    scriptHost.touchEnd = [](int id, float x, float y) { lb::entry::touchesEnd(id, x, y); };
    scriptHost.key = [](int code) { lb::entry::keyDown(code); };
    scriptHost.background = goBackground;
    scriptHost.foreground = goForeground;
    // The frame of this step is still drawn (and its screenshots saved) before the end.
    bool quitRequested = false;
    scriptHost.quit = [&] { quitRequested = true; };
    scriptHost.screenshot = [&](const std::string& file) { pendingShots.push_back(file); };
    std::unique_ptr<desktop::ScriptPlayer> script;
    if (!opt.script.empty()) script.reset(new desktop::ScriptPlayer(commands, scriptHost));

    std::unique_ptr<hostkit::Autoplay> autoplay;
    // Without the game, or with --demo, no player is made and --autoplay does not end the run.
    if (opt.autoplay && kHaveGame && !opt.demo) {
        hostkit::AutoplaySink sink;
        sink.touchBegin = scriptHost.touchBegin;
        sink.touchMove = scriptHost.touchMove;
        sink.touchEnd = scriptHost.touchEnd;
        sink.key = scriptHost.key;
        if (!opt.autoplayShots.empty()) {
            const std::string folder = opt.autoplayShots;
            // folder is captured as a copy because this lambda outlives the block it is declared
            // in. The directory is created on demand for each shot, and the shot is skipped if
            // that fails.
            sink.screenshot = [&pendingShots, folder](const std::string& name) {
                if (lb::FileUtils::createDirectories(folder)) pendingShots.push_back(folder + "/" + name + ".png");
            };
        }
        hostkit::AutoplayOptions autoplayOptions;
        autoplayOptions.makeovers = opt.autoplayMakeovers;
        autoplayOptions.speed = opt.autoplaySpeed;
        autoplayOptions.monkeyEventsPerScreen = opt.monkeyEvents;
        // Only the low 32 bits of the seed count: where long has 64 bits, 4294967297 plays the
        // same as 1.
        autoplayOptions.monkeySeed = static_cast<uint32_t>(opt.monkeySeed);
        autoplay.reset(new hostkit::Autoplay(sink, autoplayOptions));
    }

    const double interval = lb::Director::shared().getAnimationInterval();
    // The time in seconds given to the script and the autoplay. It starts at 0 and also advances
    // in the background, whereas frames counts drawn frames only.
    double clock = 0;
    long frames = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // The remaining events are still taken from the queue, then the loop is left
                // without drawing another frame.
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && !touchDown) {
                        touchDown = true;
                        lb::entry::touchesBegin(0, float(e.button.x), float(e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (touchDown) lb::entry::touchesMove({{0, float(e.motion.x), float(e.motion.y)}});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && touchDown) {
                        touchDown = false;
                        lb::entry::touchesEnd(0, float(e.button.x), float(e.button.y));
                    }
                    break;
                case SDL_KEYDOWN:
                    // A held key repeats its event; only the first press counts, so holding Escape
                    // sends a single back.
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                        e.key.keysym.sym == SDLK_AC_BACK) {
                        lb::entry::keyDown(kBackKey);
                    } else if (e.key.keysym.sym == SDLK_F2 || e.key.keysym.sym == SDLK_MENU) {
                        lb::entry::keyDown(kMenuKey);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                        e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        goBackground();
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                               e.window.event == SDL_WINDOWEVENT_SHOWN) {
                        goForeground();
                    }
                    break;
                case SDL_RENDER_DEVICE_RESET:
                    lb::log("lacebloom: the rendering device was reset");
                    // The second half runs only if a new renderer could be made; surfaceCreated
                    // then restores what the old one held.
                    if (display->recreateRenderer()) surfaceCreated(opt.demo, opt.width, opt.height);
                    break;
                default: break;
            }
        }
        if (!running) break;
        // Input is sent before rendering so that this frame can already react to it. The script is
        // stepped in the background too, or its own foreground command would never be reached.
        if (script) script->step(clock);
        if (autoplay) {
            autoplay->step(clock);
            // Only the flag is cleared, so the rest of this pass still runs: the last frame is
            // drawn and its waiting shots are saved.
            if (autoplay->finished() || autoplay->stuck()) running = false;
        }

        if (!inBackground) {
            lb::entry::render();
            ++frames;
            for (const std::string& file : pendingShots) {
                if (display->saveFramePNG(file)) saved(file);
            }
            pendingShots.clear();
            // Found out before present, while the frame just drawn can still be read. The path is
            // cleared after saving, which keeps the code behind the loop from saving the picture a
            // second time.
            const bool last = lb::Director::shared().isEnded() || (opt.frames >= 0 && frames >= opt.frames);
            if (last && !opt.screenshot.empty()) {
                if (!display->saveFramePNG(opt.screenshot)) {
                    say("cannot save %s", opt.screenshot.c_str());
                    // This return skips the shutdown at the end of main, so pending writes are
                    // finished here.
                    lb::entry::quit();
                    return 1;
                }
                saved(opt.screenshot);
                opt.screenshot.clear();
            }
            display->present();
            // Start-up ends here for whoever watches the log (startup_memory_bench does).
            if (frames == 1) {
                lb::log("lacebloom: first frame presented");
                lb::flushLog();
            }
        }
        if (quitRequested || lb::Director::shared().isEnded()) break;
        if (opt.frames >= 0 && frames >= opt.frames) break;
        // In a window the game stays open for the person after the script has ended. With --frames
        // the count decides, even when the script is done earlier.
        if (opt.headless && script && script->finished() && opt.frames < 0) break;

        // The clock: fixed steps, or real time paced to the animation interval (headless runs
        // with a fixed step go as fast as they can).
        const Uint64 now = SDL_GetPerformanceCounter();
        double spent = (now - last) / ticks;
        // Waits out the rest of the interval. With 5 ms spent of an interval of 1/60 s, 11.67 ms
        // remain and the cast makes that 11. The time is then measured again, because SDL_Delay
        // may sleep longer than asked.
        if (!(opt.headless && fixedStep > 0) && spent < interval) {
            SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
            spent = (SDL_GetPerformanceCounter() - last) / ticks;
        }
        last = SDL_GetPerformanceCounter();
        // With a fixed step the clock ignores the time measured above; in a window the wait still
        // slows the run to a watchable pace.
        clock += fixedStep > 0 ? fixedStep : spent;
    }
    // These were asked for after the last drawn frame, so they show that frame. It can still be
    // read because keepFrameAfterPresent is on whenever a script or --autoplay-shots is given.
    for (const std::string& file : pendingShots) display->saveFramePNG(file);  // in the background
    // Not empty only if the loop did not save the picture itself. Without a drawn frame there is
    // nothing to save.
    if (!opt.screenshot.empty() && frames > 0) {
        // Ended before the frame count (window closed, script quit): the last frame drawn.
        if (!display->saveFramePNG(opt.screenshot)) {
            say("cannot save %s", opt.screenshot.c_str());
            return 1;
        }
        saved(opt.screenshot);
    }
    int status = 0;
    if (autoplay) {
        std::string seen;
        for (const std::string& screen : autoplay->screens()) seen += (seen.empty() ? "" : " > ") + screen;
        lb::log("autoplay: %d makeover(s), %ld monkey events, screens: %s", autoplay->makeoversDone(),
                autoplay->monkeyEventsSent(), seen.c_str());
        // Covers more than being stuck: closing the window or reaching --frames before the
        // autoplay is done also gives 3.
        if (!autoplay->finished()) status = 3;
        if (!opt.verbose) {
            // The joined string is a temporary, but it lives until the end of this statement, so
            // the pointer stays valid while say prints it.
            say("autoplay: %d makeover(s)%s", autoplay->makeoversDone(),
                autoplay->finished() ? "" : (", stuck: " + autoplay->stuckReason()).c_str());
        }
    }
    // The display is still open here, as it is destroyed only when main returns, so the scenes are
    // taken down while their renderer exists.
    lb::Director::shared().reset();
    // Whatever the game wrote lands before the program ends (the reset above may have handed in
    // more: an answer that came in the last frame, say), or fails and says so.
    lb::entry::quit();
    return status;
}
