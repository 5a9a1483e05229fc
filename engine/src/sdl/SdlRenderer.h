#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Renderer.h"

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

    SDL_Renderer* sdl() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Turns the copy/fill shortcuts off (every quad through SDL_RenderGeometry).
    void setFastPaths(bool on) { fastPaths_ = on; }

private:
    bool drawAxisAlignedQuad(SDL_Texture* texture, const Vertex* v, BlendMode blend);
    void applyClip();

    SDL_Renderer* renderer_;
    int width_, height_;
    bool fastPaths_ = true;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
};

SDL_BlendMode toSdlBlend(BlendMode mode);

}  // namespace lb::detail
