/*
 * Opens a window or an offscreen surface through SDL, sets up a renderer on it and shows, captures
 * or saves the finished frames. open builds the object step by step and can install its renderer
 * into the Director; the destructor undoes whatever was reached. With keepFrame_ set, a windowed
 * display draws into a texture that present copies to the window, so the frame stays readable. The
 * SDL renderer in use is also announced to the shared SDL context, whose set-aside textures must
 * be destroyed before that renderer goes.
 */
#include "engine/Display.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "sdl/SdlContext.h"
#include "sdl/SdlRenderer.h"

namespace lb {

namespace {
// Describes the latest call to open, which resets it. Other failures, such as a bad size, leave it
// false.
bool gNoDisplay = false;

// A frame's slice for destroying the textures of pictures let go of (at least one a frame).
constexpr double kRetiringBudgetMs = 0.25;

// SDL falls back to drivers that draw nowhere when it finds no display server.
bool showsNothing(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
}  // namespace

bool Display::lastOpenFoundNoDisplay() { return gNoDisplay; }

std::unique_ptr<Display> Display::open(const DisplayOptions& options) {
    gNoDisplay = false;
    if (options.width <= 0 || options.height <= 0 || options.width > 16384 ||
        options.height > 16384) {
        log("Display: invalid size %d x %d", options.width, options.height);
        return nullptr;
    }
    // From here on an early return destroys this object, so each resource or flag is recorded as
    // soon as its step succeeds and the destructor releases just those.
    std::unique_ptr<Display> d(new Display());
    d->width_ = options.width;
    d->height_ = options.height;
    d->headless_ = options.headless;
    d->vsync_ = options.vsync;
    d->keepFrame_ = options.keepFrameAfterPresent;

    if (options.headless) {
        // No display is needed; pick the offscreen driver explicitly rather than letting SDL
        // probe for X11 or Wayland.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The surface needs no video driver; events must still flow.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            d->videoStarted_ = true;
        } else if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
            d->eventsStarted_ = true;
        } else {
            log("Display: SDL events failed: %s", SDL_GetError());
            return nullptr;
        }
        // Headless frames are drawn into this block of memory, so no window is ever created.
        d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, d->width_, d->height_, 32,
                                                     detail::kTextureFormat);
        if (!d->surface_) {
            log("Display: cannot make a %d x %d surface: %s", d->width_, d->height_,
                SDL_GetError());
            return nullptr;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("Display: SDL video failed: %s", SDL_GetError());
            gNoDisplay = true;
            return nullptr;
        }
        d->videoStarted_ = true;
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // A driver chosen through the environment is respected even if it shows nothing; an empty
        // variable counts as no choice.
        if (showsNothing(SDL_GetCurrentVideoDriver()) && !(asked && *asked)) {
            log("Display: no display to show a window on (SDL found only the %s video driver)",
                SDL_GetCurrentVideoDriver());
            gNoDisplay = true;
            return nullptr;
        }
        d->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, d->width_, d->height_,
                                      SDL_WINDOW_SHOWN);
        if (!d->window_) {
            log("Display: cannot open a window: %s", SDL_GetError());
            return nullptr;
        }
    }
    if (!d->createRenderer()) return nullptr;

    if (options.installIntoDirector) {
        Director& director = Director::shared();
        // The size reaches the director through the host's surface-created call.
        director.setRenderer(d->renderer_.get());
        d->installed_ = true;
        if (d->window_) {
            // The handler captures the bare window pointer, not the Display, so it must be taken
            // out before the window is destroyed. The destructor does this.
            SDL_Window* window = d->window_;
            setMessageBoxHandler([window](const std::string& message, const std::string& title) {
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                         message.c_str(), window);
            });
        }
    }
    return d;
}

Display::~Display() {
    if (installed_) {
        // Another display may have installed its own renderer since, and that one must stay.
        if (Director::shared().getRenderer() == renderer_.get()) Director::shared().setRenderer(nullptr);
        if (window_) setMessageBoxHandler(nullptr);
    }
    // The renderer draws on the surface or window, so it goes before them, and the SDL subsystems
    // are shut down last.
    destroyRenderer();
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool Display::createRenderer() {
    if (surface_) {
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0);
        sdl_ = SDL_CreateRenderer(window_, -1, flags);
        // Without an accelerated renderer the window still works with the software one, here
        // without asking for vsync.
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl_) {
        log("Display: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    if (window_ && keepFrame_) {
        // Frames are drawn into a texture and copied to the window when presented, so the last
        // frame can be read back at any time (a window's back buffer is undefined after a swap).
        target_ = SDL_CreateTexture(sdl_, detail::kTextureFormat, SDL_TEXTUREACCESS_TARGET,
                                    width_, height_);
        // On success the texture stays the current target, so drawing lands in it from now on. On
        // failure it is dropped and present takes the direct path.
        if (target_ && SDL_SetRenderTarget(sdl_, target_) != 0) {
            SDL_DestroyTexture(target_);
            target_ = nullptr;
        }
        if (!target_) log("Display: drawing straight to the window (%s)", SDL_GetError());
    }
    // This also raises the generation number, which tells a recreated renderer from its
    // predecessor even if SDL returns the same address.
    detail::setCurrentSdlRenderer(sdl_);
    auto* renderer = new detail::SdlRenderer(sdl_, width_, height_);
    // When recreating, the director still points at the old wrapper. It is switched over before
    // the reset below deletes that object.
    if (renderer_ && installed_ && Director::shared().getRenderer() == renderer_.get()) {
        Director::shared().setRenderer(renderer);
    }
    renderer_.reset(renderer);
    return true;
}

// The order matters: held drawing is dropped and set-aside textures are destroyed while the SDL
// renderer still exists. The wrapper in renderer_ stays, so that createRenderer can recognise it
// in the director.
void Display::destroyRenderer() {
    if (!sdl_) return;
    if (renderer_) renderer_->discardHeld();  // its textures go with the renderer
    // Has to precede the next line, because setCurrentSdlRenderer empties the list without
    // destroying what is in it.
    detail::destroyAllRetiredTextures();
    if (detail::currentSdlRenderer() == sdl_) detail::setCurrentSdlRenderer(nullptr);
    target_ = nullptr;  // goes with the renderer
    SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
}

// SDL frees a renderer's textures along with it, so textures made before this call are gone
// afterwards. If it returns false there is no SDL renderer, and present does nothing.
bool Display::recreateRenderer() {
    destroyRenderer();
    return createRenderer();
}

Renderer& Display::getRenderer() { return *renderer_; }

std::string Display::getDriverName() const {
    SDL_RendererInfo info;
    if (!sdl_ || SDL_GetRendererInfo(sdl_, &info) != 0) return std::string();
    return info.name ? info.name : "";
}

void Display::present() {
    if (!sdl_) return;
    if (target_) {
        // The target is switched to the window for the copy and back afterwards, so the next frame
        // is drawn into the texture again. Blending is off to copy the pixels as they are,
        // whatever their alpha.
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl_, target_, nullptr, nullptr);
        SDL_RenderPresent(sdl_);
        SDL_SetRenderTarget(sdl_, target_);
    } else {
        SDL_RenderPresent(sdl_);
        if (window_) renderer_->frameShown();
    }
    // Pictures let go of since the last frame: a slice of a frame's time for their textures.
    detail::destroyRetiredTextures(kRetiringBudgetMs);
}

Image* Display::captureFrame() {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!renderer_ || !renderer_->readPixels(w, h, rgba)) {
        log("Display: cannot read the frame back: %s", SDL_GetError());
        return nullptr;
    }
    Image* image = Image::create();
    if (!image->initWithRawData(rgba.data(), w, h)) return nullptr;
    return image;
}

bool Display::saveFramePNG(const std::string& path) {
    Image* frame = captureFrame();
    if (!frame) return false;
    std::string full = path;
    if (full.empty()) return false;
    // A relative path is resolved against the working directory: "shots/a.png" run from "/tmp"
    // becomes "/tmp/shots/a.png".
    if (full[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return false;
        full = std::string(cwd) + "/" + path;
    }
    if (!frame->saveToFile(full, true)) {
        log("Display: cannot save the frame to %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace lb
