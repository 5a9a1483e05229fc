// The browser program: the game on a page's canvas, driven by the browser's frame callback with
// the same calls the phone's host makes. Fingers are touches (each with its own id), the mouse is
// one more finger, Escape is the back key. Options come from the page address (WebOptions.h).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/em_js.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "TouchIds.h"
#include "WebApp.h"
#include "WebHost.h"
#include "WebOptions.h"
#include "engine/Director.h"
#include "engine/Display.h"
#include "engine/FileUtils.h"
#include "engine/HostEntry.h"
#include "engine/Log.h"
#include "engine/PictureWorker.h"
#include "engine/WritableStorage.h"

// The page's side: its address, its window, and the canvas's place in it.
// clang-format off
EM_JS(char*, lacebloom_page_query, (), {
    return stringToNewUTF8(window.location.search || "");
});
EM_JS(char*, lacebloom_page_origin, (), {
    return stringToNewUTF8(window.location.origin || "");
});
EM_JS(double, lacebloom_window_width, (), { return window.innerWidth || 0; });
EM_JS(double, lacebloom_window_height, (), { return window.innerHeight || 0; });
EM_JS(double, lacebloom_pixel_ratio, (), { return window.devicePixelRatio || 1; });
EM_JS(double, lacebloom_screen_portrait_aspect, (), {
    var w = (window.screen && screen.width) || 0, h = (window.screen && screen.height) || 0;
    return w > 0 && h > 0 ? Math.min(w, h) / Math.max(w, h) : 0;
});
EM_JS(void, lacebloom_place_canvas, (double left, double top, double width, double height), {
    var canvas = Module["canvas"];
    if (!canvas) return;
    canvas.style.position = "absolute";
    canvas.style.transform = "none";
    canvas.style.left = left + "px";
    canvas.style.top = top + "px";
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
});
EM_JS(void, lacebloom_watch_window, (), {
    var changed = function() { Module["_lacebloom_window_changed"](); };
    window.addEventListener("resize", changed);
    window.addEventListener("orientationchange", changed);
    // At once, not at the next frame: a hidden tab gets no frames, but its sound would go on.
    document.addEventListener("visibilitychange", function() {
        Module["_lacebloom_visibility_changed"](document.hidden ? 1 : 0);
    });
    // The browser may take the WebGL context away (a phone short of memory) and give it back
    // later; the default handling would never give it back.
    var canvas = Module["canvas"];
    if (canvas) {
        canvas.addEventListener("webglcontextlost", function(e) {
            e.preventDefault();
            Module["_lacebloom_context_changed"](1);
        });
        canvas.addEventListener("webglcontextrestored", function() {
            Module["_lacebloom_context_changed"](0);
        });
    }
});
// clang-format on

namespace {

constexpr int kBackKey = 4;
constexpr int kMenuKey = 82;
// The packaged files (index.data) are mounted here; the writable folder lives on browser storage.
constexpr char kResourceRoot[] = "/game";
constexpr char kWritableDir[] = "/kept";
// The picture worker's script, built beside the page (web/picture-decoder/).
constexpr char kPictureWorkerScript[] = "picture-decoder.js";
// The widest the portrait game gets: the 3:4 of a tablet (the art's 768 x 1024); the narrowest
// shape it takes when it has to guess one, a tall phone's 9:21.
constexpr double kWidestAspect = 3.0 / 4.0;
constexpr double kNarrowestAspect = 9.0 / 21.0;

// Where the canvas stands in the window: the whole window in portrait, a centred portrait column
// in a landscape one. Page (CSS) pixels; the drawing buffer has pixelRatio times as many.
struct CanvasPlace {
    double left = 0, top = 0, width = 0, height = 0;
};

CanvasPlace fitPortrait(double windowWidth, double windowHeight, double aspect) {
    CanvasPlace p;
    p.height = windowHeight;
    p.width = std::min(windowWidth, windowHeight * aspect);
    if (p.width <= 0 || p.height <= 0) return p;
    p.left = std::floor((windowWidth - p.width) / 2);
    return p;
}

struct WebApp {
    web::WebOptions options;
    bool storageReady = false;
    bool started = false;
    std::unique_ptr<lb::Display> display;
    std::unique_ptr<hostkit::Autoplay> autoplay;
    bool autoplayReported = false;
    int pixelWidth = 0, pixelHeight = 0;
    CanvasPlace place;
    bool windowChanged = false;
    bool inBackground = false;
    // The WebGL context is gone (nothing can be drawn) / has come back (a new surface).
    bool contextLost = false;
    bool contextRestored = false;
    double clock = 0;
    double lastFrameMs = 0;
    long frames = 0;
    // Engine touch ids of the fingers down; the mouse is a finger too.
    web::TouchIds touches;
    // Draws and shows one frame (null: the plain way).
    web::FrameDrawer drawFrame;
};

WebApp* gApp = nullptr;

// Lays the canvas out for the current window. The drawing buffer keeps the size it was made
// with (the game lays its screens out in those pixels); later changes of the window only move
// and scale the canvas, keeping its shape, so that turning a phone shows the same portrait game
// centred.
void placeCanvas(WebApp& app) {
    const double ww = lacebloom_window_width(), wh = lacebloom_window_height();
    const double aspect = app.pixelWidth > 0 ? double(app.pixelWidth) / app.pixelHeight : kWidestAspect;
    app.place = fitPortrait(ww, wh, std::min(aspect, kWidestAspect));
    if (app.pixelWidth > 0 && app.place.width > 0) {
        // Keep the buffer's own shape.
        const double h = std::min(wh, app.place.width / aspect);
        app.place.top = std::floor((wh - h) / 2);
        app.place.height = h;
    }
    lacebloom_place_canvas(app.place.left, app.place.top, app.place.width, app.place.height);
}

// The shape of the game's drawing buffer: a portrait window's own; in a landscape window (a phone
// held sideways at the start) the screen's portrait shape, which the window takes once the phone
// is turned upright.
double startAspect(double windowWidth, double windowHeight) {
    if (windowWidth <= windowHeight && windowHeight > 0) return std::min(windowWidth / windowHeight, kWidestAspect);
    const double screen = lacebloom_screen_portrait_aspect();
    return screen > 0 ? std::clamp(screen, kNarrowestAspect, kWidestAspect) : 9.0 / 16.0;
}

void startGame(WebApp& app) {
    const double ratio = std::max(1.0, lacebloom_pixel_ratio());
    const double ww = lacebloom_window_width(), wh = lacebloom_window_height();
    app.place = fitPortrait(ww, wh, startAspect(ww, wh));
    app.pixelWidth = std::max(1, static_cast<int>(std::lround(app.place.width * ratio)));
    app.pixelHeight = std::max(1, static_cast<int>(std::lround(app.place.height * ratio)));

    lb::DisplayOptions displayOptions;
    displayOptions.width = app.pixelWidth;
    displayOptions.height = app.pixelHeight;
    app.display = lb::Display::open(displayOptions);
    if (!app.display) {
        std::fprintf(stderr, "lacebloom: cannot draw on this page (no WebGL?)\n");
        emscripten_cancel_main_loop();
        return;
    }
    placeCanvas(app);
    lacebloom_watch_window();
    lb::log("lacebloom: %d x %d pixels (%.0f x %.0f on the page, ratio %.2f), %s renderer", app.pixelWidth,
            app.pixelHeight, app.place.width, app.place.height, ratio, app.display->getDriverName().c_str());

    web::WebHostOptions hostOptions;
    hostOptions.offline = app.options.offline;
    web::registerWebHost(hostOptions);
    lacebloomSurfaceCreated(app.pixelWidth, app.pixelHeight);

    if (app.options.autoplay) {
        hostkit::AutoplaySink sink;
        sink.touchBegin = [](int id, float x, float y) { lb::entry::touchesBegin(id, x, y); };
        sink.touchMove = [](int id, float x, float y) { lb::entry::touchesMove({{id, x, y}}); };
        sink.touchEnd = [](int id, float x, float y) { lb::entry::touchesEnd(id, x, y); };
        sink.key = [](int code) { lb::entry::keyDown(code); };
        hostkit::AutoplayOptions autoplayOptions;
        autoplayOptions.makeovers = app.options.autoplayMakeovers;
        autoplayOptions.speed = app.options.autoplaySpeed;
        app.autoplay.reset(new hostkit::Autoplay(sink, autoplayOptions));
    }
    app.started = true;
}

void goBackground(WebApp& app) {
    if (app.inBackground) return;
    app.inBackground = true;
    lb::log("lacebloom: the page is hidden; the game pauses");
    lb::entry::pause();
}

void goForeground(WebApp& app) {
    if (!app.inBackground) return;
    app.inBackground = false;
    lb::log("lacebloom: the page is shown again");
    lb::entry::resume();
}

void handleEvent(WebApp& app, const SDL_Event& e) {
    const float w = static_cast<float>(app.pixelWidth), h = static_cast<float>(app.pixelHeight);
    switch (e.type) {
        case SDL_FINGERDOWN: {
            const int id = app.touches.press(e.tfinger.fingerId);
            if (id >= 0) lb::entry::touchesBegin(id, e.tfinger.x * w, e.tfinger.y * h);
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = app.touches.find(e.tfinger.fingerId);
            if (id >= 0) lb::entry::touchesMove({{id, e.tfinger.x * w, e.tfinger.y * h}});
            break;
        }
        case SDL_FINGERUP: {
            const int id = app.touches.release(e.tfinger.fingerId);
            if (id >= 0) lb::entry::touchesEnd(id, e.tfinger.x * w, e.tfinger.y * h);
            break;
        }
        // The mouse in window units, which here are the canvas's pixels. Mouse events that SDL
        // makes up from touches are not a second finger.
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const int id = app.touches.press(web::TouchIds::kMouse);
            if (id >= 0) lb::entry::touchesBegin(id, float(e.button.x), float(e.button.y));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const int id = app.touches.find(web::TouchIds::kMouse);
            if (id >= 0) lb::entry::touchesMove({{id, float(e.motion.x), float(e.motion.y)}});
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const int id = app.touches.release(web::TouchIds::kMouse);
            if (id >= 0) lb::entry::touchesEnd(id, float(e.button.x), float(e.button.y));
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                lb::entry::keyDown(kBackKey);
            } else if (e.key.keysym.sym == SDLK_F2 || e.key.keysym.sym == SDLK_MENU) {
                lb::entry::keyDown(kMenuKey);
            }
            break;
        // The tab hidden or shown again is handled as it happens (lacebloom_visibility_changed):
        // SDL's window events for it arrive only with the next frame, after the fact.
        case SDL_RENDER_DEVICE_RESET:
            // The WebGL context was lost and given back: a new surface, as on a phone.
            lb::log("lacebloom: the rendering context was reset");
            if (app.display->recreateRenderer()) lacebloomSurfaceCreated(app.pixelWidth, app.pixelHeight);
            break;
        default: break;
    }
}

void frame() {
    WebApp& app = *gApp;
    if (!app.storageReady) return;
    if (!app.started) {
        startGame(app);
        if (!app.started) return;
        app.lastFrameMs = emscripten_get_now();
    }
    if (app.windowChanged) {
        app.windowChanged = false;
        placeCanvas(app);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(app, e);
    if (app.contextRestored) {
        // As a phone's host after its surface was re-created: a new renderer, the game told.
        app.contextRestored = false;
        lb::log("lacebloom: the drawing context is back");
        if (app.display->recreateRenderer()) lacebloomSurfaceCreated(app.pixelWidth, app.pixelHeight);
    }

    if (app.autoplay) {
        app.autoplay->step(app.clock);
        if ((app.autoplay->finished() || app.autoplay->stuck()) && !app.autoplayReported) {
            app.autoplayReported = true;
            std::string seen;
            for (const std::string& screen : app.autoplay->screens()) seen += (seen.empty() ? "" : " > ") + screen;
            lb::log("autoplay: %s after %d makeover(s), screens: %s",
                    app.autoplay->finished() ? "finished" : "stuck", app.autoplay->makeoversDone(), seen.c_str());
        }
    }
    // Without a context the game waits, as a phone's does without its surface.
    if (!app.inBackground && !app.contextLost) {
        if (app.drawFrame) {
            app.drawFrame(*app.display);
        } else {
            lb::entry::render();
            app.display->present();
        }
        ++app.frames;
    }
    if (lb::Director::shared().isEnded()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now();
    const double fixed = lb::entry::fixedFrameStep();
    app.clock += fixed > 0 ? fixed : (now - app.lastFrameMs) / 1000.0;
    app.lastFrameMs = now;
}

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string jsonNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

// For the page and its tests: what the game shows, read from the live scene graph.
extern "C" {

EMSCRIPTEN_KEEPALIVE void lacebloom_window_changed() {
    if (gApp) gApp->windowChanged = true;
}

// The WebGL context was lost (1) or restored (0).
EMSCRIPTEN_KEEPALIVE void lacebloom_context_changed(int lost) {
    if (!gApp) return;
    if (lost) {
        lb::log("lacebloom: the drawing context was lost");
        gApp->contextLost = true;
    } else if (gApp->contextLost) {
        gApp->contextLost = false;
        gApp->contextRestored = true;
    }
}

// The tab was hidden (1) or shown again (0): the activity's background and foreground.
EMSCRIPTEN_KEEPALIVE void lacebloom_visibility_changed(int hidden) {
    if (!gApp || !gApp->started) return;
    if (hidden) goBackground(*gApp);
    else goForeground(*gApp);
}

// The screen showing now ("main menu", "facial", ...; empty between screens).
EMSCRIPTEN_KEEPALIVE const char* lacebloom_current_screen() {
    static std::string name;
    name = gApp && gApp->started ? hostkit::Autoplay::currentScreen() : std::string();
    return name.c_str();
}

// The buttons a finger can press now, as JSON: [{"picture": "0_MainMenuScene/play.png",
// "x": .., "y": .., "width": .., "height": .. (canvas pixels, origin top-left),
// "pageX": .., "pageY": .., "pageWidth": .., "pageHeight": .. (page pixels), "touchX", "touchY"
// (canvas) and "pageTouchX", "pageTouchY" (page): where a finger presses it, drawn on top}, ...].
EMSCRIPTEN_KEEPALIVE const char* lacebloom_visible_buttons() {
    static std::string json;
    json = "[";
    if (gApp && gApp->started && gApp->pixelWidth > 0) {
        const WebApp& app = *gApp;
        const double sx = app.place.width / app.pixelWidth, sy = app.place.height / app.pixelHeight;
        bool first = true;
        for (const hostkit::Autoplay::Button& b : hostkit::Autoplay::visibleButtons()) {
            const lb::Rect& r = b.rect;
            json += first ? "" : ",";
            first = false;
            json += "{\"picture\":" + jsonText(b.picture) + ",\"x\":" + jsonNumber(r.origin.x) +
                    ",\"y\":" + jsonNumber(r.origin.y) + ",\"width\":" + jsonNumber(r.size.width) +
                    ",\"height\":" + jsonNumber(r.size.height) +
                    ",\"pageX\":" + jsonNumber(app.place.left + r.origin.x * sx) +
                    ",\"pageY\":" + jsonNumber(app.place.top + r.origin.y * sy) +
                    ",\"pageWidth\":" + jsonNumber(r.size.width * sx) +
                    ",\"pageHeight\":" + jsonNumber(r.size.height * sy) +
                    ",\"touchX\":" + jsonNumber(b.touch.x) + ",\"touchY\":" + jsonNumber(b.touch.y) +
                    ",\"pageTouchX\":" + jsonNumber(app.place.left + b.touch.x * sx) +
                    ",\"pageTouchY\":" + jsonNumber(app.place.top + b.touch.y * sy) + "}";
        }
    }
    json += "]";
    return json.c_str();
}

// The autoplay's progress, as JSON: {"running": bool, "finished": bool, "stuck": bool,
// "reason": "...", "makeovers": n, "screens": ["loading", ...]}.
EMSCRIPTEN_KEEPALIVE const char* lacebloom_autoplay_status() {
    static std::string json;
    const hostkit::Autoplay* a = gApp ? gApp->autoplay.get() : nullptr;
    json = "{\"running\":" + std::string(a && !a->finished() && !a->stuck() ? "true" : "false");
    json += ",\"finished\":" + std::string(a && a->finished() ? "true" : "false");
    json += ",\"stuck\":" + std::string(a && a->stuck() ? "true" : "false");
    json += ",\"reason\":" + jsonText(a ? a->stuckReason() : std::string());
    json += ",\"makeovers\":" + std::to_string(a ? a->makeoversDone() : 0) + ",\"screens\":[";
    if (a) {
        for (size_t i = 0; i < a->screens().size(); ++i) json += (i ? "," : "") + jsonText(a->screens()[i]);
    }
    json += "]}";
    return json.c_str();
}

// Frames drawn so far (0 until the game has started).
EMSCRIPTEN_KEEPALIVE long lacebloom_frames_drawn() { return gApp ? gApp->frames : 0; }

// True while a change of the writable folder is still being copied to browser storage.
EMSCRIPTEN_KEEPALIVE int lacebloom_storage_busy() { return lb::storage::isCommitting() ? 1 : 0; }

}  // extern "C"

int web::runWebApp(FrameDrawer drawFrame) {
    gApp = new WebApp();
    WebApp& app = *gApp;
    app.drawFrame = std::move(drawFrame);
    char* query = lacebloom_page_query();
    std::vector<std::string> problems;
    app.options = web::parseWebOptions(query ? query : "", problems);
    std::free(query);
    for (const std::string& p : problems) lb::log("lacebloom: page address option %s", p.c_str());

    if (app.options.fixedDt > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", app.options.fixedDt);
        setenv("LACEBLOOM_FIXED_DT", text, 1);
    }
    if (!app.options.server.empty()) {
        char* origin = lacebloom_page_origin();
        if (web::isAllowedServer(app.options.server, origin ? origin : "")) {
            setenv("LACEBLOOM_SERVER_URL", app.options.server.c_str(), 1);
        } else {
            lb::log("lacebloom: page address option server: only this machine or the page's own server, not %s",
                    app.options.server.c_str());
        }
        std::free(origin);
    }
    lb::entry::setPaths(kResourceRoot, kWritableDir);
    lb::entry::setDaysLater(app.options.daysLater);
    lb::FileUtils::shared().setResourceDirectory("Images");
    // Loads while the kept files are read; until it answers, pictures are decoded on the page.
    if (app.options.pictureWorker && !lb::PictureWorker::start(kPictureWorkerScript))
        lb::log("lacebloom: no picture worker here; pictures are decoded on the page");

    // Files kept from earlier visits are read before the game starts.
    lb::storage::open(kWritableDir, [](bool) { gApp->storageReady = true; });
    // The browser's frame callback drives everything from here.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
