#pragma once

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace lb {

class Texture2D;

// One corner of a textured triangle: position in window points (y up), texture coordinates
// (0..1, origin top-left of the image) and a colour that multiplies the texel.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

enum class BlendMode {
    Alpha,     // src * a + dst * (1 - a)
    Additive,  // src * a + dst
    None,      // src replaces dst
};

// What the scene graph draws through. Implementations: the SDL renderer, and a null one for
// update-only runs.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame cleared to the colour.
    virtual void beginFrame(const Color4B& clear) = 0;
    virtual void endFrame() = 0;
    // Draws count / 3 triangles; texture null means untextured (vertex colour only).
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                               BlendMode blend) = 0;
    // Restricts drawing to the rectangle (window points, y up), intersected with the clip in
    // force; popClip restores the previous one.
    virtual void pushClip(const Rect& windowRect) = 0;
    virtual void popClip() = 0;
    // Copies the last drawn frame as tightly packed RGBA rows, top row first.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    // Between these two a scene about to be shown is visited once more without drawing: the
    // renderer may start, away from the frame, on what those draws will need.
    virtual void beginLookAhead() {}
    virtual void endLookAhead() {}

    // Draws a solid rectangle given by its four corners in window points.
    void fillQuad(const Point corners[4], const Color4B& color, BlendMode blend = BlendMode::Alpha);
};

// Draws nothing: update-only frames.
class NullRenderer : public Renderer {
public:
    void beginFrame(const Color4B&) override {}
    void endFrame() override {}
    void drawTriangles(Texture2D*, const Vertex*, int, BlendMode) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    bool readPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
};

}  // namespace lb
