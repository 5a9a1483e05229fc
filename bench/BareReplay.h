// The quads of a game frame drawn again with bare SDL calls, two ways, as the reference the
// engine's drawing is measured against:
//   naive      every quad through SDL_RenderGeometry, as a first SDL program would;
//   optimised  what a careful SDL program does: nothing drawn at alpha 0, of no size or outside
//              the clip; upright pictures copied 1:1 from copies scaled once (on the software
//              renderer; on a GL that draws on the processor, an opaque picture scaled over the
//              whole target, as the engine does), opaque pictures and fills drawn without
//              blending, no clear under an opaque background, same-texture draws merged on GL.
// Both clamp texture coordinates to 0..1 as the engine does (SDL refuses a whole draw whose
// coordinates leave it), and draw a quarter-turned upright quad as two single triangles on the
// software renderer (which otherwise copies it as a plain, unturned rectangle).
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "sdl/TexelOverflow.h"
#include "sdl/UprightQuad.h"

namespace bench {

inline SDL_BlendMode sdlBlend(lb::BlendMode b) {
    return b == lb::BlendMode::Additive ? SDL_BLENDMODE_ADD
                                        : b == lb::BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

inline bool isSoftware(SDL_Renderer* sdl) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(sdl, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

// Waits until what was drawn is really done: llvmpipe works behind the GL calls (a no-op on the
// software renderer, which draws as it is asked).
inline void finishDrawing(SDL_Renderer* sdl) {
    using GlFinish = void (*)();
    static GlFinish glFinish = nullptr;
    static bool looked = false;
    if (!looked) {
        looked = true;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl, &info) == 0 && info.name && std::strncmp(info.name, "opengl", 6) == 0)
            glFinish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    }
    SDL_RenderFlush(sdl);
    if (glFinish) glFinish();
}

struct Call {
    enum Kind { Triangles, PushClip, PopClip } kind = Triangles;
    lb::Ref<lb::Texture2D> owner;  // kept alive until the frame is replayed
    SDL_Texture* texture = nullptr;
    lb::BlendMode blend = lb::BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices;  // SDL pixels, y down; texture coordinates clamped
    SDL_Rect clip{};                   // PushClip: whole pixels, as the engine rounds them
};

// Passes drawing on and keeps what one frame drew, as bare SDL would be asked to draw it.
class RecordingRenderer : public lb::Renderer {
public:
    RecordingRenderer(lb::Renderer& inner, int height) : inner_(inner), height_(static_cast<float>(height)) {}
    void beginFrame(const lb::Color4B& c) override {
        clearColor = SDL_Color{c.r, c.g, c.b, c.a};
        inner_.beginFrame(c);
    }
    void endFrame() override { inner_.endFrame(); }
    void drawTriangles(lb::Texture2D* t, const lb::Vertex* v, int n, lb::BlendMode b) override {
        const auto start = std::chrono::steady_clock::now();
        Call call;
        call.owner = t;  // its device texture is looked up after the frame, untimed (resolve)
        call.blend = b;
        n -= n % 3;
        call.vertices.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            call.vertices.push_back(SDL_Vertex{{v[i].x, height_ - v[i].y},
                                               {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                               {std::clamp(v[i].u, 0.0f, 1.0f), std::clamp(v[i].v, 0.0f, 1.0f)}});
        if (n >= 3) {
            calls.push_back(std::move(call));
            quads += n / 6;
        }
        resolved_ = false;
        ownMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        inner_.drawTriangles(t, v, n, b);
    }
    void pushClip(const lb::Rect& r) override {
        Call call;
        call.kind = Call::PushClip;
        const int left = static_cast<int>(std::lround(r.minX())), right = static_cast<int>(std::lround(r.maxX()));
        const int top = static_cast<int>(std::lround(height_ - r.maxY()));
        const int bottom = static_cast<int>(std::lround(height_ - r.minY()));
        call.clip = SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
        calls.push_back(call);
        inner_.pushClip(r);
    }
    void popClip() override {
        Call call;
        call.kind = Call::PopClip;
        calls.push_back(call);
        inner_.popClip();
    }
    bool readPixels(int& w, int& h, std::vector<uint8_t>& p) override { return inner_.readPixels(w, h, p); }

    void clear() {
        calls.clear();
        quads = 0;
        ownMs_ = 0;
    }
    // The time the recording itself took since clear() (not the engine's: left out of its frame).
    double recordingMs() const { return ownMs_; }
    // Finds the device texture of each picture drawn; pictures that have none are left out.
    void resolve() {
        if (resolved_) return;
        resolved_ = true;
        std::vector<Call> kept;
        for (Call& call : calls) {
            if (call.kind == Call::Triangles && call.owner && !(call.texture = call.owner->getSDLTexture())) continue;
            kept.push_back(std::move(call));
        }
        calls = std::move(kept);
    }
    std::vector<Call> calls;
    SDL_Color clearColor{0, 0, 0, 255};
    long quads = 0;

private:
    lb::Renderer& inner_;
    float height_;
    bool resolved_ = true;
    double ownMs_ = 0;
};

// Reads what the renderer's current target holds (RGBA, top row first).
inline std::vector<uint8_t> readTarget(SDL_Renderer* sdl, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_RenderSetClipRect(sdl, nullptr);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) rgba.clear();
    return rgba;
}

// How far two frames are apart: the largest channel difference, and the pixels off by more
// than `tolerance` in some channel.
struct PixelDiff {
    int maxDelta = 0;
    long off = 0, total = 0;
    void add(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
        if (a.size() != b.size() || a.empty()) {
            off += 1;
            total += 1;
            maxDelta = 255;
            return;
        }
        for (size_t i = 0; i < a.size(); i += 4) {
            int worst = 0;
            for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
            maxDelta = std::max(maxDelta, worst);
            off += worst > tolerance;
        }
        total += static_cast<long>(a.size() / 4);
    }
    double offPercent() const { return total ? 100.0 * static_cast<double>(off) / static_cast<double>(total) : 0; }
};

namespace detail {

inline bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The engine's own tests of an upright and a quarter-turned quad, so both drawings split the
// same quads.
using lb::detail::isQuarterTurned;

// Triangles that SDL's software renderer would texture from outside their picture are drawn as
// the engine draws them (sdl/TexelOverflow.h): otherwise the bare drawing's pixels are wrong,
// or it crashes.
inline void drawGeometry(SDL_Renderer* sdl, bool software, SDL_Texture* texture, const SDL_Vertex* v, int n) {
    static std::vector<SDL_Vertex> safe;
    if (software && lb::detail::drawAroundTexelOverflow(sdl, texture, v, n, safe)) return;
    if (software && texture && n == 6 && isQuarterTurned(v)) {
        SDL_RenderGeometry(sdl, texture, v, 3, nullptr, 0);
        SDL_RenderGeometry(sdl, texture, v + 3, 3, nullptr, 0);
        return;
    }
    SDL_RenderGeometry(sdl, texture, v, n, nullptr, 0);
}

// The clip in force (intersection of the pushed ones); w = 0 when nothing can be drawn.
inline SDL_Rect pushClip(std::vector<SDL_Rect>& clips, SDL_Rect clip) {
    if (!clips.empty()) {
        SDL_Rect both{0, 0, 0, 0};
        if (!SDL_IntersectRect(&clips.back(), &clip, &both)) both = SDL_Rect{0, 0, 0, 0};
        clip = both;
    }
    clips.push_back(clip);
    return clip;
}

inline void applyClip(SDL_Renderer* sdl, const std::vector<SDL_Rect>& clips) {
    if (clips.empty() || clips.back().w <= 0 || clips.back().h <= 0) SDL_RenderSetClipRect(sdl, nullptr);
    else SDL_RenderSetClipRect(sdl, &clips.back());
}

inline bool nearInt(float f, int& out) {
    const float r = std::round(f);
    if (std::fabs(f - r) > 1e-3f) return false;
    out = static_cast<int>(r);
    return true;
}

inline int wholePixels(float f) {
    int n = 0;
    return nearInt(f, n) ? n : static_cast<int>(f);
}

}  // namespace detail

// Every quad through SDL_RenderGeometry. `beforePresent` (may be null) runs before the present.
template <typename F>
void drawNaive(SDL_Renderer* sdl, RecordingRenderer& frame, F&& beforePresent) {
    frame.resolve();
    const bool software = isSoftware(sdl);
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    SDL_RenderClear(sdl);
    std::vector<SDL_Rect> clips;
    for (const Call& call : frame.calls) {
        if (call.kind == Call::PushClip) {
            detail::pushClip(clips, call.clip);
            detail::applyClip(sdl, clips);
        } else if (call.kind == Call::PopClip) {
            if (!clips.empty()) clips.pop_back();
            detail::applyClip(sdl, clips);
        } else {
            if (!clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0)) continue;
            if (call.texture) {
                SDL_SetTextureBlendMode(call.texture, sdlBlend(call.blend));
                SDL_SetTextureColorMod(call.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(call.texture, 255);
            } else {
                SDL_SetRenderDrawBlendMode(sdl, sdlBlend(call.blend));
            }
            detail::drawGeometry(sdl, software, call.texture, call.vertices.data(), static_cast<int>(call.vertices.size()));
        }
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    beforePresent();
    SDL_RenderPresent(sdl);
    finishDrawing(sdl);
}

// The careful program. Its pictures are scaled once, before it draws (prepare), as such a
// program would when it builds a screen (the caller times that with the frame that needs it, as
// the game makes its copies in such a frame); what it learns of a picture (opaque or not) it
// learns once from the file, beforehand (learnPictures).
class OptimisedReplay {
public:
    // `targetCopies`: on GL, an opaque picture scaled over the whole target is drawn 1:1 from a
    // copy of the target's size made once (what the engine does where GL draws on the processor).
    OptimisedReplay(SDL_Renderer* sdl, bool targetCopies)
        : sdl_(sdl), software_(isSoftware(sdl)), targetCopies_(targetCopies && !software_) {}
    ~OptimisedReplay() {
        for (auto& entry : scaled_)
            if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        for (auto& entry : wholeCopies_)
            if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        for (auto& entry : uploaded_) SDL_DestroyTexture(entry.second.texture);
    }
    OptimisedReplay(const OptimisedReplay&) = delete;
    OptimisedReplay& operator=(const OptimisedReplay&) = delete;

    // Learns which of the frame's pictures are opaque, from their files: what a careful program
    // knows of its pictures before it runs (timings that include prepare() leave this out).
    void learnPictures(RecordingRenderer& frame) {
        frame.resolve();
        for (const Call& call : frame.calls)
            if (call.kind == Call::Triangles && call.texture) opaqueTexture(call.owner);
    }

    // Uploads a picture of the same size and format as each one the frame draws that no earlier
    // frame drew (as the game's frame did with its own, the first time it drew it): what a bare
    // program's frame costs when a screen shows new pictures. Its own copies are not drawn (their
    // pixels are not the picture's); they stand for the work. Copies of pictures not drawn for
    // two seconds go, timed with the uploads: the engine destroys its textures in its frames too
    // (on a GPU a slice each frame).
    void uploadFirstDrawn(RecordingRenderer& frame) {
        frame.resolve();
        ++uploadFrame_;
        std::vector<std::pair<unsigned long, SDL_Texture*>> fresh;  // serial, the game's texture
        size_t largest = 0;
        for (const Call& call : frame.calls) {
            if (call.kind != Call::Triangles || !call.texture) continue;
            auto it = uploaded_.find(call.owner->getUploadSerial());
            if (it != uploaded_.end()) {
                it->second.lastFrame = uploadFrame_;
                continue;
            }
            int w = 0, h = 0;
            SDL_QueryTexture(call.texture, nullptr, nullptr, &w, &h);
            largest = std::max(largest, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            uploaded_[call.owner->getUploadSerial()] = Uploaded{nullptr, uploadFrame_};
            fresh.emplace_back(call.owner->getUploadSerial(), call.texture);
        }
        if (scratch_.size() < largest) scratch_.assign(largest, 0x80);
        const auto start = std::chrono::steady_clock::now();
        dropUnused(uploaded_, uploadFrame_);
        for (const auto& [serial, picture] : fresh) {
            Uint32 format = 0;
            int w = 0, h = 0;
            SDL_QueryTexture(picture, &format, nullptr, &w, &h);
            SDL_Texture* own = SDL_CreateTexture(sdl_, format, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
            if (!own) continue;
            SDL_UpdateTexture(own, nullptr, scratch_.data(), w * 4);
            uploaded_[serial].texture = own;
        }
        uploadMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The time uploadFirstDrawn() spent uploading (and dropping copies) since the last call.
    double takeUploadMs() {
        const double ms = uploadMs_;
        uploadMs_ = 0;
        return ms;
    }

    // Makes the scaled copies the frame needs: for a picture drawn at the
    // same size in two frames running (a size that changes every frame, as in a zoom, is scaled
    // as it is drawn); copies unused for two seconds go.
    void prepare(RecordingRenderer& frame) {
        frame.resolve();
        ++frame_;
        dropUnused(scaled_, frame_);
        dropUnused(wholeCopies_, frame_);
        int clipDepth = 0;
        for (const Call& call : frame.calls) {
            if (call.kind == Call::PushClip) ++clipDepth;
            if (call.kind == Call::PopClip && clipDepth > 0) --clipDepth;
            if (call.kind != Call::Triangles || !call.texture) continue;
            opaqueTexture(call.owner);
            Copy copy;
            if (!asCopy(call, copy)) continue;
            if (clipDepth == 0 && coversTargetOpaquely(call, copy)) {
                Scaled& s = wholeCopies_[wholeKeyOf(call, copy)];
                if (!s.texture && s.lastFrame + 1 == frame_) s.texture = makeWholeCopy(call.texture, copy);
                s.lastFrame = frame_;
                continue;
            }
            if (!copy.scaled) continue;
            Scaled& s = scaled_[keyOf(call, copy)];
            if (!s.texture && s.lastFrame + 1 == frame_) s.texture = makeScaled(call.texture, copy);
            s.lastFrame = frame_;
        }
    }

    template <typename F>
    void draw(RecordingRenderer& frame, F&& beforePresent) {
        frame.resolve();
        SDL_RenderSetClipRect(sdl_, nullptr);
        // The clear is left out when the first thing drawn covers the whole target opaquely.
        bool cleared = false;
        std::vector<SDL_Rect> clips;
        const int tw = targetWidth(), th = targetHeight();
        std::vector<SDL_Vertex> merged;
        SDL_Texture* mergedTexture = nullptr;
        SDL_BlendMode mergedBlend = SDL_BLENDMODE_BLEND;
        auto flushMerged = [&] {
            if (!merged.empty()) SDL_RenderGeometry(sdl_, mergedTexture, merged.data(), static_cast<int>(merged.size()), nullptr, 0);
            merged.clear();
        };
        auto clearOnce = [&] {
            if (cleared) return;
            cleared = true;
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl_, frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
            SDL_RenderClear(sdl_);
        };
        for (const Call& call : frame.calls) {
            if (call.kind != Call::Triangles) {
                flushMerged();
                if (call.kind == Call::PushClip) detail::pushClip(clips, call.clip);
                else if (!clips.empty()) clips.pop_back();
                detail::applyClip(sdl_, clips);
                continue;
            }
            SDL_Rect view{0, 0, tw, th};
            if (!clips.empty()) {
                if (clips.back().w <= 0 || clips.back().h <= 0) continue;
                view = clips.back();
            }
            Copy copy;
            if (asCopy(call, copy)) {
                if (!visible(copy.color, call.blend) || copy.dst.w <= 0 || copy.dst.h <= 0) continue;
                SDL_Rect seen;
                if (!SDL_IntersectRect(&copy.dst, &view, &seen)) continue;
                const bool opaque = call.blend != lb::BlendMode::Additive && copy.color.a == 255 &&
                                    (!call.texture || opaqueTexture(call.owner));
                const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : sdlBlend(call.blend);
                if (!cleared && clips.empty() && blend == SDL_BLENDMODE_NONE && copy.dst.x <= 0 && copy.dst.y <= 0 &&
                    copy.dst.x + copy.dst.w >= tw && copy.dst.y + copy.dst.h >= th)
                    cleared = true;
                clearOnce();
                flushMerged();
                if (!call.texture) {
                    SDL_SetRenderDrawBlendMode(sdl_, blend);
                    SDL_SetRenderDrawColor(sdl_, copy.color.r, copy.color.g, copy.color.b, copy.color.a);
                    SDL_RenderFillRectF(sdl_, &copy.fillDst);
                    continue;
                }
                if (clips.empty() && coversTargetOpaquely(call, copy)) {
                    auto whole = wholeCopies_.find(wholeKeyOf(call, copy));
                    if (whole != wholeCopies_.end() && whole->second.texture) {
                        SDL_SetTextureBlendMode(whole->second.texture, SDL_BLENDMODE_NONE);
                        SDL_RenderCopy(sdl_, whole->second.texture, nullptr, nullptr);
                        continue;
                    }
                }
                SDL_Texture* source = copy.scaled ? scaledFor(call, copy) : nullptr;
                if (!source) {
                    copy.scaled = false;
                    source = call.texture;
                }
                SDL_SetTextureBlendMode(source, blend);
                SDL_SetTextureColorMod(source, copy.color.r, copy.color.g, copy.color.b);
                SDL_SetTextureAlphaMod(source, copy.color.a);
                if (copy.scaled) {
                    SDL_RenderCopy(sdl_, source, nullptr, &copy.dst);
                } else if (copy.flip != SDL_FLIP_NONE) {
                    SDL_RenderCopyExF(sdl_, source, &copy.src, &copy.fillDst, 0, nullptr, copy.flip);
                } else {
                    SDL_RenderCopyF(sdl_, source, &copy.src, &copy.fillDst);
                }
                continue;
            }
            // Anything else: its visible triangles through SDL_RenderGeometry.
            visibleTriangles_.clear();
            const auto& v = call.vertices;
            const size_t group = v.size() % 6 == 0 ? 6 : 3;
            for (size_t i = 0; i + group <= v.size(); i += group) {
                bool shown = false;
                float x0 = v[i].position.x, x1 = x0, y0 = v[i].position.y, y1 = y0;
                for (size_t k = i; k < i + group; ++k) {
                    shown |= visible(v[k].color, call.blend);
                    x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
                    y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
                }
                if (!shown || x1 <= x0 || y1 <= y0) continue;
                if (x1 < view.x || y1 < view.y || x0 > view.x + view.w || y0 > view.y + view.h) continue;
                visibleTriangles_.insert(visibleTriangles_.end(), v.begin() + static_cast<long>(i),
                                         v.begin() + static_cast<long>(i + group));
            }
            if (visibleTriangles_.empty()) continue;
            clearOnce();
            bool opaque = call.blend == lb::BlendMode::Alpha && call.texture && opaqueTexture(call.owner);
            for (const SDL_Vertex& vertex : visibleTriangles_) opaque &= vertex.color.a == 255;
            const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : sdlBlend(call.blend);
            if (!software_ && !merged.empty() && (mergedTexture != call.texture || mergedBlend != blend)) flushMerged();
            if (call.texture) {
                SDL_SetTextureBlendMode(call.texture, blend);
                SDL_SetTextureColorMod(call.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(call.texture, 255);
            } else {
                SDL_SetRenderDrawBlendMode(sdl_, blend);
            }
            if (software_) {
                detail::drawGeometry(sdl_, true, call.texture, visibleTriangles_.data(),
                                     static_cast<int>(visibleTriangles_.size()));
            } else {
                mergedTexture = call.texture;
                mergedBlend = blend;
                merged.insert(merged.end(), visibleTriangles_.begin(), visibleTriangles_.end());
            }
        }
        flushMerged();
        clearOnce();
        SDL_RenderSetClipRect(sdl_, nullptr);
        beforePresent();
        SDL_RenderPresent(sdl_);
        finishDrawing(sdl_);
    }

private:
    // Textures not drawn for two seconds go.
    template <typename Map>
    static void dropUnused(Map& textures, unsigned long frame) {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.lastFrame + 120 < frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // An upright quad in one colour with whole-texel texture corners: a copy (or a fill).
    struct Copy {
        SDL_Rect src{}, dst{};  // dst: the whole pixels the software renderer covers
        SDL_FRect fillDst{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};
        bool scaled = false;
    };

    static bool visible(const SDL_Color& c, lb::BlendMode blend) { return c.a > 0 || blend == lb::BlendMode::None; }

    int targetWidth() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        return w;
    }
    int targetHeight() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        return h;
    }

    bool asCopy(const Call& call, Copy& out) const {
        const auto& v = call.vertices;
        if (v.size() != 6) return false;
        // Sprites and fills give (bl, br, tr) (bl, tr, tl).
        const SDL_Vertex &bl = v[0], &br = v[1], &tr = v[2], &tl = v[5];
        auto same = [](const SDL_Vertex& a, const SDL_Vertex& b) {
            return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
                   a.tex_coord.y == b.tex_coord.y && detail::sameColor(a.color, b.color);
        };
        if (!same(v[3], bl) || !same(v[4], tr)) return false;
        if (!detail::sameColor(bl.color, br.color) || !detail::sameColor(bl.color, tr.color) ||
            !detail::sameColor(bl.color, tl.color))
            return false;
        if (bl.position.y != br.position.y || tl.position.y != tr.position.y || bl.position.x != tl.position.x ||
            br.position.x != tr.position.x)
            return false;
        const float left = std::min(bl.position.x, br.position.x), right = std::max(bl.position.x, br.position.x);
        const float top = std::min(bl.position.y, tl.position.y), bottom = std::max(bl.position.y, tl.position.y);
        out.color = bl.color;
        out.fillDst = SDL_FRect{left, top, right - left, bottom - top};
        // What the software renderer covers for such a rectangle: whole pixels, cut towards zero
        // (as SDL does), a hair off a whole pixel taken as it (as the engine does).
        out.dst = SDL_Rect{detail::wholePixels(left), detail::wholePixels(top), detail::wholePixels(right - left),
                           detail::wholePixels(bottom - top)};
        if (!call.texture) return true;
        if (bl.tex_coord.x != tl.tex_coord.x || br.tex_coord.x != tr.tex_coord.x || bl.tex_coord.y != br.tex_coord.y ||
            tl.tex_coord.y != tr.tex_coord.y)
            return false;
        int tw = 0, th = 0;
        SDL_QueryTexture(call.texture, nullptr, nullptr, &tw, &th);
        const bool xMirror = bl.position.x > br.position.x, yMirror = bl.position.y < tl.position.y;
        float uLeft = xMirror ? br.tex_coord.x : bl.tex_coord.x, uRight = xMirror ? bl.tex_coord.x : br.tex_coord.x;
        float vTop = yMirror ? bl.tex_coord.y : tl.tex_coord.y, vBottom = yMirror ? tl.tex_coord.y : bl.tex_coord.y;
        int flip = SDL_FLIP_NONE;
        if (uLeft > uRight) std::swap(uLeft, uRight), flip |= SDL_FLIP_HORIZONTAL;
        if (vTop > vBottom) std::swap(vTop, vBottom), flip |= SDL_FLIP_VERTICAL;
        int x0, x1, y0, y1;
        if (!detail::nearInt(uLeft * tw, x0) || !detail::nearInt(uRight * tw, x1) || !detail::nearInt(vTop * th, y0) ||
            !detail::nearInt(vBottom * th, y1))
            return false;
        if (x0 < 0 || y0 < 0 || x1 > tw || y1 > th || x1 <= x0 || y1 <= y0) return false;
        out.src = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        out.flip = static_cast<SDL_RendererFlip>(flip);
        // Scaling is cheap on a GPU; the software renderer gains from copies scaled once.
        out.scaled = software_ && out.dst.w > 0 && out.dst.h > 0 &&
                     (out.dst.w != out.src.w || out.dst.h != out.src.h || flip != SDL_FLIP_NONE);
        return true;
    }

    using Key = std::tuple<unsigned long, int, int, int, int, int, int, int>;
    struct Scaled {
        SDL_Texture* texture = nullptr;
        unsigned long lastFrame = 0;
    };

    static Key keyOf(const Call& call, const Copy& copy) {
        return Key(call.owner->getUploadSerial(), copy.src.x, copy.src.y, copy.src.w, copy.src.h, copy.dst.w, copy.dst.h,
                   static_cast<int>(copy.flip));
    }

    SDL_Texture* scaledFor(const Call& call, const Copy& copy) const {
        auto it = scaled_.find(keyOf(call, copy));
        return it == scaled_.end() ? nullptr : it->second.texture;
    }

    SDL_Texture* makeScaled(SDL_Texture* texture, const Copy& copy) {
        Uint32 format = 0;
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
        SDL_Texture* scaled = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, copy.dst.w, copy.dst.h);
        if (!scaled) return nullptr;
        SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
        SDL_SetRenderTarget(sdl_, scaled);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        if (copy.flip == SDL_FLIP_NONE) SDL_RenderCopy(sdl_, texture, &copy.src, nullptr);
        else SDL_RenderCopyEx(sdl_, texture, &copy.src, nullptr, 0, nullptr, copy.flip);
        SDL_SetRenderTarget(sdl_, previous);
        return scaled;
    }

    // An opaque picture, untinted and unmirrored, scaled (or off the pixel grid) over the whole
    // target: drawn from a copy of the target's size when targetCopies_.
    bool coversTargetOpaquely(const Call& call, const Copy& copy) {
        if (!targetCopies_ || !call.texture || call.blend != lb::BlendMode::Alpha || copy.flip != SDL_FLIP_NONE)
            return false;
        if (copy.color.r != 255 || copy.color.g != 255 || copy.color.b != 255 || copy.color.a != 255) return false;
        const SDL_FRect& d = copy.fillDst;
        const float tw = static_cast<float>(targetWidth()), th = static_cast<float>(targetHeight());
        if (d.x > 0 || d.y > 0 || d.x + d.w < tw || d.y + d.h < th) return false;
        if (d.x == 0 && d.y == 0 && copy.src.w == d.w && copy.src.h == d.h) return false;  // 1:1 already
        return opaqueTexture(call.owner);
    }

    using WholeKey = std::tuple<unsigned long, int, int, int, int, float, float, float, float>;
    static WholeKey wholeKeyOf(const Call& call, const Copy& copy) {
        return WholeKey(call.owner->getUploadSerial(), copy.src.x, copy.src.y, copy.src.w, copy.src.h, copy.fillDst.x,
                        copy.fillDst.y, copy.fillDst.w, copy.fillDst.h);
    }

    // The picture drawn into a texture of the target's size, as it would be drawn on the target.
    SDL_Texture* makeWholeCopy(SDL_Texture* texture, const Copy& copy) {
        SDL_Texture* whole = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, targetWidth(),
                                               targetHeight());
        if (!whole) return nullptr;
        SDL_SetTextureScaleMode(whole, SDL_ScaleModeNearest);
        SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
        SDL_SetRenderTarget(sdl_, whole);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_RenderCopyF(sdl_, texture, &copy.src, &copy.fillDst);
        SDL_SetRenderTarget(sdl_, previous);
        return whole;
    }

    // Whether every pixel of the picture's file is opaque (pictures made in memory count as not).
    bool opaqueTexture(lb::Texture2D* owner) {
        if (!owner) return false;
        const std::string& path = owner->getPath();
        auto it = opaque_.find(path);
        if (it != opaque_.end()) return it->second;
        bool opaque = false;
        if (!path.empty()) {
            if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
                if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
                    opaque = true;
                    for (int y = 0; y < rgba->h && opaque; ++y) {
                        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
                        for (int x = 0; x < rgba->w; ++x)
                            if (row[x * 4 + 3] != 255) {
                                opaque = false;
                                break;
                            }
                    }
                    SDL_FreeSurface(rgba);
                }
                SDL_FreeSurface(loaded);
            }
        }
        opaque_[path] = opaque;
        return opaque;
    }

    struct Uploaded {
        SDL_Texture* texture = nullptr;
        unsigned long lastFrame = 0;
    };

    SDL_Renderer* sdl_;
    bool software_;
    bool targetCopies_;
    std::map<WholeKey, Scaled> wholeCopies_;
    std::map<unsigned long, Uploaded> uploaded_;  // by the game's upload serial
    std::vector<uint8_t> scratch_;
    unsigned long uploadFrame_ = 0;
    double uploadMs_ = 0;
    std::map<Key, Scaled> scaled_;
    unsigned long frame_ = 0;
    std::map<std::string, bool> opaque_;
    std::vector<SDL_Vertex> visibleTriangles_;
};

}  // namespace bench
