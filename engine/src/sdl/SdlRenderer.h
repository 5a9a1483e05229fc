#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace lb::detail {

// lb::Renderer on an SDL_Renderer. Window points are y up; SDL is y down, so y is flipped
// against the target's height. Axis-aligned quads take SDL's copy and fill paths (much cheaper
// on the software renderer); everything else goes through SDL_RenderGeometry.
class SdlRenderer : public Renderer {
public:
    // Draws into the renderer, whose output is width x height pixels. Does not own it.
    SdlRenderer(SDL_Renderer* renderer, int width, int height);

    void beginFrame(const Color4B& clear) override;
    void endFrame() override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                       BlendMode blend) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    // Drawing straight to a window: once the frame is shown its pixels are gone (a window's
    // back buffer is undefined after a swap), so reading back fails until the next frame.
    void frameShown() { shown_ = true; }

    SDL_Renderer* sdl() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Turns the copy/fill shortcuts off (every quad through SDL_RenderGeometry).
    void setFastPaths(bool on) { fastPaths_ = on; }
    // Number of pictures kept scaled to the size they are drawn at (software renderer).
    size_t prescaledCount() const;

private:
    // A picture drawn upright at the same scaled (or mirrored) size frame after frame is scaled
    // once into a texture of that size, which the software renderer then copies 1:1 (about ten
    // times cheaper than scaling every frame).
    struct Prescaled {
        WeakRef<Texture2D> owner;
        unsigned long serial = 0;  // the owner's upload the source belongs to
        SDL_Rect src{0, 0, 0, 0};
        int w = 0, h = 0;
        int flip = SDL_FLIP_NONE;
        SDL_Texture* scaled = nullptr;  // null while only a candidate
        unsigned long lastFrame = 0;
    };
    static constexpr unsigned long kPrescaleKeepFrames = 120;

    bool drawAxisAlignedQuad(Texture2D* owner, const Vertex* v, BlendMode blend);
    SDL_Texture* prescaled(Texture2D* owner, const SDL_Rect& src, int w, int h, int flip);
    static bool opaque(Texture2D* owner, BlendMode blend, uint8_t alpha);
    SDL_Rect view() const;
    bool shows(const Vertex* v, int n, BlendMode blend, const SDL_Rect& in) const;
    void clearNow();
    // Clears unless the rectangle about to be drawn with the blend mode covers everything.
    void coverOrClear(const SDL_Rect& covered, SDL_BlendMode blend);
    static bool current(const Prescaled& p);
    void dropStalePrescaled();
    void applyClip();

    SDL_Renderer* renderer_;
    int width_, height_;
    bool fastPaths_ = true;
    bool software_ = false;
    bool shown_ = false;
    unsigned long frame_ = 0;
    std::vector<Prescaled> prescaled_;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Vertex> texelSafe_;
    std::vector<Vertex> kept_;
    Color4B clear_;
    bool clearPending_ = false;
};

SDL_BlendMode toSdlBlend(BlendMode mode);

}  // namespace lb::detail
