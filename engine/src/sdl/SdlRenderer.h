#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "work/PictureDecoding.h"

namespace lb::detail {

// lb::Renderer on an SDL_Renderer. Window points are y up; SDL is y down, so y is flipped
// against the target's height. Axis-aligned quads take SDL's copy and fill paths (much cheaper
// on the software renderer); everything else goes through SDL_RenderGeometry.
//
// On a GPU renderer draws are held and sent in batches: each batch is one texture (or none),
// one blend mode and one clip, drawn by one SDL_RenderGeometry call. A draw joins the latest
// batch of its kind when it overlaps nothing drawn after that batch (so every pixel still sees
// its draws in the same order, and the frame is the same); otherwise it starts a new one. There
// every change of texture or blend mode costs the driver far more than the vertices do. The
// software renderer draws at once: there a draw costs what its pixels cost.
class SdlRenderer : public Renderer {
public:
    // Draws into the renderer, whose output is width x height pixels. Does not own it.
    SdlRenderer(SDL_Renderer* renderer, int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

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
    // Holding draws in batches (see above); on by default on all but the software renderer.
    // Turning it off sends what is held.
    void setBatching(bool on);
    bool batching() const { return batching_; }
    // Sends the draws held so far to SDL.
    void flush();
    // Throws the draws held away and finishes the scaled copies still being made (the SDL
    // renderer is about to go).
    void discardHeld();
    void beginLookAhead() override;
    void endLookAhead() override;
    // SDL draw calls (fills, copies, geometry) made since the frame began.
    unsigned long drawCalls() const { return drawCalls_; }
    // Whether GL here draws on the processor (llvmpipe and its kind): there a picture scaled
    // over the whole target costs about twice what a 1:1 copy of it costs, so an opaque one
    // drawn so in two frames running is drawn once into a copy of the target's size, which
    // later frames copy 1:1 (the same pixels: the copy is what that draw left on the target).
    // On by default where GL draws on the processor; never on the software renderer.
    void setTargetCopies(bool on) { targetCopiesOn_ = on && !software_; }
    bool targetCopies() const { return targetCopiesOn_; }
    // Target-sized copies drawn from in the frame.
    size_t targetCopyCount() const;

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
        // What of the w x h copy `scaled` holds: all of it, or (a copy made ahead of the first
        // frame) the part of it that the target showed then.
        SDL_Rect part{0, 0, 0, 0};
        unsigned long lastFrame = 0;
        // Being made by a worker into `scaled` (locked until then).
        std::shared_ptr<PictureDecoding::ScaledCopy> coming;
    };
    // Where an upright quad lands, in SDL pixels, and (textured) which texels it copies.
    struct UprightQuad {
        SDL_FRect dst{0, 0, 0, 0};
        SDL_Rect at{0, 0, 0, 0};  // the whole pixels the software renderer covers
        SDL_Rect src{0, 0, 0, 0};
        int flip = SDL_FLIP_NONE;
        Color4B color;
        bool empty = false;  // covers nothing
    };
    static constexpr unsigned long kPrescaleKeepFrames = 120;
    // Looked ahead for: pictures that cover at least this share of the target (1/N of it).
    static constexpr long kLookAheadShare = 8;

    // An opaque picture drawn upright over the whole target, as a copy of the target's size.
    struct TargetCopy {
        WeakRef<Texture2D> owner;
        unsigned long serial = 0;
        SDL_Rect src{0, 0, 0, 0};
        SDL_FRect dst{0, 0, 0, 0};
        SDL_Texture* copy = nullptr;  // null while only a candidate
        unsigned long lastFrame = 0;
    };
    // The copy to draw instead of the picture (null: draw the picture).
    SDL_Texture* targetCopy(Texture2D* owner, SDL_Texture* texture, const SDL_Rect& src,
                            const SDL_FRect& dst);
    static bool gpuDrawsOnProcessor();

    // Draws of one texture, blend mode and clip, sent as one SDL_RenderGeometry call.
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // what its draws cover, SDL pixels
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // How many batches back a draw may move past ones it does not overlap.
    static constexpr size_t kBatchLookBack = 24;

    bool upright(Texture2D* owner, const Vertex* v, UprightQuad& quad) const;
    bool drawAxisAlignedQuad(Texture2D* owner, const Vertex* v, BlendMode blend);
    void lookAhead(Texture2D* owner, const Vertex* v);
    // The copy being made for the entry, waited for and made usable (sdlAlive false: the SDL
    // renderer, and with it the texture, is gone already).
    void settle(Prescaled& p, bool sdlAlive);
    // Every copy being made of the picture (null: of any).
    void settleComing(Texture2D* owner);
    // The copy of the picture's src scaled to the quad's size, if there is one (and where to copy
    // it: drawAt, which differs from `at` for a copy of the part of it that shows).
    SDL_Texture* prescaled(Texture2D* owner, const SDL_Rect& src, const SDL_Rect& at, int flip, SDL_Rect& drawAt);
    static bool opaque(Texture2D* owner, BlendMode blend, uint8_t alpha);
    SDL_Rect view() const;
    bool shows(const Vertex* v, int n, BlendMode blend, const SDL_Rect& in) const;
    void clearNow();
    // Clears unless the rectangle about to be drawn with the blend mode covers everything.
    void coverOrClear(const SDL_Rect& covered, SDL_BlendMode blend);
    static bool current(const Prescaled& p);
    void dropStalePrescaled();
    void dropStaleTargetCopies();
    void applyClip();
    void sendHeld();
    // Holds a draw: `indices` (null for the vertices in order) into `vertices`.
    void hold(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices, int count,
              const int* indices, int indexCount);
    // Holds a rectangle (SDL pixels) as SDL's copy or fill of it would draw it: u0..u1, v0..v1
    // of the texture, in one colour.
    void holdRect(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FRect& dst,
                  const Color4B& c, float u0, float v0, float u1, float v1);

    SDL_Renderer* renderer_;
    int width_, height_;
    bool fastPaths_ = true;
    bool software_ = false;
    bool shown_ = false;
    unsigned long frame_ = 0;
    std::vector<Prescaled> prescaled_;
    std::vector<TargetCopy> targetCopies_;
    bool targetCopiesOn_ = false;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Vertex> texelSafe_;
    std::vector<Vertex> kept_;
    Color4B clear_;
    bool clearPending_ = false;
    bool batching_ = false;
    std::vector<Batch> batches_;  // the first held_ are in use; the rest keep their memory
    size_t held_ = 0;
    unsigned long drawCalls_ = 0;
    bool lookingAhead_ = false;
    size_t coming_ = 0;  // entries whose copy is being made
};

SDL_BlendMode toSdlBlend(BlendMode mode);

}  // namespace lb::detail
