#pragma once

#include <memory>
#include <string>

#include "engine/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace lb {

class Image;
namespace detail {
class SdlRenderer;
}

struct DisplayOptions {
    int width = 540;
    int height = 960;
    // No window: the software renderer draws into a surface in memory.
    bool headless = false;
    std::string title = "Lacebloom Bride Girl";
    // Wait for the display refresh when presenting (windowed only).
    bool vsync = true;
    // Give the renderer to lb::Director (and a real dialog to lb::messageBox when windowed).
    // The size is the host's to announce (lacebloomSurfaceCreated or Director::setFrameSize).
    bool installIntoDirector = true;
    // Windowed: draw each frame into a texture that is copied to the window when presented, so
    // the last frame can still be read back after it was shown. Costs that copy every frame;
    // without it frames go straight to the window and can be read only until present.
    bool keepFrameAfterPresent = false;
};

// The drawing surface: a window with a renderer, or (headless) a surface in memory drawn by
// SDL's software renderer. Targets are ARGB8888 (SDL's fast blitters), as are the software
// renderer's textures.
class Display {
public:
    // Null when SDL cannot give a window or renderer (logged). A window needs a real display:
    // SDL's stand-in drivers that show nothing (offscreen, dummy) count as none unless they
    // were asked for by name in $SDL_VIDEODRIVER.
    static std::unique_ptr<Display> open(const DisplayOptions& options);
    // Whether the last open() failed for want of a display to show a window on.
    static bool lastOpenFoundNoDisplay();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isHeadless() const { return headless_; }
    Renderer& getRenderer();
    SDL_Renderer* getSDLRenderer() const { return sdl_; }
    SDL_Window* getWindow() const { return window_; }
    // Name of the SDL render driver ("software", "opengl", ...).
    std::string getDriverName() const;

    // Shows the frame drawn since the last present (the frame can be read back until then, or
    // also after with keepFrameAfterPresent).
    void present();

    // The frame as drawn so far; null when it cannot be read (logged).
    Image* captureFrame();
    // Saves the frame as a PNG (atomically); absolute paths as given, relative ones under the
    // current directory.
    bool saveFramePNG(const std::string& path);

    // Throws the rendering context away and makes a new one (what a phone does when its
    // surface is re-created). Textures upload again on first use, or all at once through
    // TextureCache::reloadAllTextures().
    bool recreateRenderer();

private:
    Display() = default;
    bool createRenderer();
    void destroyRenderer();

    int width_ = 0, height_ = 0;
    bool headless_ = false;
    bool vsync_ = true;
    bool keepFrame_ = false;
    bool installed_ = false;
    bool videoStarted_ = false;
    bool eventsStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* target_ = nullptr;  // windowed: the frame, copied to the window on present
    std::unique_ptr<detail::SdlRenderer> renderer_;
};

}  // namespace lb
