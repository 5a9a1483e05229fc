#include "sdl/SdlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/FrameTimers.h"
#include "engine/Texture2D.h"
#include "sdl/SdlContext.h"
#include "sdl/TexelOverflow.h"
#include "sdl/UprightQuad.h"

namespace lb::detail {

namespace {

bool sameColor(const Color4B& a, const Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool nearInt(float f, int& out) {
    const float r = std::round(f);
    if (std::fabs(f - r) > 1e-3f) return false;
    out = static_cast<int>(r);
    return true;
}

// The whole pixels the software renderer covers for an edge or a length: cut towards zero, as
// SDL does, except a hair off a whole pixel, which is that pixel (sizes in points times the
// content scale land there).
int wholePixels(float f) {
    int n = 0;
    return nearInt(f, n) ? n : static_cast<int>(f);
}

// The renderers alive, for flushHeldDrawing (all on the game thread).
std::vector<SdlRenderer*>& liveRenderers() {
    static std::vector<SdlRenderer*> live;
    return live;
}

}  // namespace

void flushHeldDrawing() {
    SDL_Renderer* current = currentSdlRenderer();
    for (SdlRenderer* r : liveRenderers())
        if (r->sdl() == current) r->flush();
}

SDL_BlendMode toSdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                std::strcmp(info.name, "software") == 0 &&
                (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    batching_ = !(info.name && std::strcmp(info.name, "software") == 0);
    targetCopiesOn_ = batching_ && info.name && std::strncmp(info.name, "opengl", 6) == 0 &&
                      gpuDrawsOnProcessor();
    liveRenderers().push_back(this);
}

// Asked of the GL context the SDL renderer has just made current.
bool SdlRenderer::gpuDrawsOnProcessor() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!name) return false;
    for (const char* kind : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (std::strstr(name, kind)) return true;
    return false;
}

size_t SdlRenderer::targetCopyCount() const {
    size_t n = 0;
    for (const TargetCopy& c : targetCopies_) n += c.copy != nullptr && c.lastFrame == frame_;
    return n;
}

SDL_Texture* SdlRenderer::targetCopy(Texture2D* owner, SDL_Texture* texture, const SDL_Rect& src,
                                     const SDL_FRect& dst) {
    auto same = [&](const TargetCopy& c) {
        return c.owner.get() == owner && c.serial == owner->getUploadSerial() &&
               SDL_RectEquals(&c.src, &src) && c.dst.x == dst.x && c.dst.y == dst.y &&
               c.dst.w == dst.w && c.dst.h == dst.h;
    };
    auto it = std::find_if(targetCopies_.begin(), targetCopies_.end(), same);
    if (it == targetCopies_.end()) {
        // Seen once: a candidate (a picture that moves or zooms every frame never gets a copy).
        TargetCopy c;
        c.owner = owner;
        c.serial = owner->getUploadSerial();
        c.src = src;
        c.dst = dst;
        c.lastFrame = frame_;
        targetCopies_.push_back(c);
        return nullptr;
    }
    const bool seenBefore = it->lastFrame < frame_;
    it->lastFrame = frame_;
    if (it->copy || !seenBefore) return it->copy;
    // The draw itself, into a texture of the target's size instead of the target: every pixel
    // of it gets what the target's would (the picture covers it all, without blending).
    SDL_Texture* copy = takeRetiredTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!copy) copy = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!copy) return nullptr;
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
    sendHeld();  // what the frame held goes to the target before it is left
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, copy) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    ++drawCalls_;
    SDL_SetRenderTarget(renderer_, target);
    applyClip();
    it->copy = copy;
    return copy;
}

SdlRenderer::~SdlRenderer() {
    // A copy still being made writes into a texture of the SDL renderer, which may be gone.
    for (Prescaled& p : prescaled_) settle(p, false);
    auto& live = liveRenderers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void SdlRenderer::setBatching(bool on) {
    if (!on) flush();
    batching_ = on;
    applyClip();
}

void SdlRenderer::hold(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v,
                       int count, const int* indices, int indexCount) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    // Nothing outside the clip is touched.
    const SDL_Rect in = view();
    x0 = std::max(x0, static_cast<float>(in.x)), x1 = std::min(x1, static_cast<float>(in.x + in.w));
    y0 = std::max(y0, static_cast<float>(in.y)), y1 = std::min(y1, static_cast<float>(in.y + in.h));
    const bool clipped = !clips_.empty();
    const SDL_Rect clip = clipped ? clips_.back() : SDL_Rect{0, 0, 0, 0};
    Batch* into = nullptr;
    for (size_t i = held_, looked = 0; i-- > 0 && looked < kBatchLookBack; ++looked) {
        Batch& b = batches_[i];
        if (b.texture == texture && b.blend == blend && b.clipped == clipped &&
            (!clipped || SDL_RectEquals(&b.clip, &clip))) {
            into = &b;
            break;
        }
        // A pixel of slack around both: which pixels an edge takes is the rasteriser's call.
        if (b.x0 < x1 + 1 && x0 < b.x1 + 1 && b.y0 < y1 + 1 && y0 < b.y1 + 1) break;
    }
    if (into) {
        into->x0 = std::min(into->x0, x0), into->x1 = std::max(into->x1, x1);
        into->y0 = std::min(into->y0, y0), into->y1 = std::max(into->y1, y1);
    } else {
        if (held_ == batches_.size()) batches_.emplace_back();
        into = &batches_[held_++];
        into->texture = texture;
        into->blend = blend;
        into->clipped = clipped;
        into->clip = clip;
        into->x0 = x0, into->x1 = x1, into->y0 = y0, into->y1 = y1;
        into->vertices.clear();
        into->indices.clear();
    }
    const int base = static_cast<int>(into->vertices.size());
    into->vertices.insert(into->vertices.end(), v, v + count);
    if (indices) {
        for (int i = 0; i < indexCount; ++i) into->indices.push_back(base + indices[i]);
    } else {
        for (int i = 0; i < count; ++i) into->indices.push_back(base + i);
    }
}

void SdlRenderer::holdRect(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FRect& dst,
                           const Color4B& c, float u0, float v0, float u1, float v1) {
    // The corners and their order as SDL's own copy makes them.
    const float minx = dst.x, miny = dst.y, maxx = dst.x + dst.w, maxy = dst.y + dst.h;
    const SDL_Color color{c.r, c.g, c.b, c.a};
    const SDL_Vertex corners[4] = {{{minx, miny}, color, {u0, v0}},
                                   {{maxx, miny}, color, {u1, v0}},
                                   {{maxx, maxy}, color, {u1, v1}},
                                   {{minx, maxy}, color, {u0, v1}}};
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    hold(texture, blend, corners, 4, order, 6);
}

void SdlRenderer::flush() {
    if (held_ > 0) sendHeld();
    if (batching_) applyClip();  // for what is drawn straight after
}

void SdlRenderer::sendHeld() {
    bool first = true, clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
    for (size_t i = 0; i < held_; ++i) {
        Batch& b = batches_[i];
        if (first || b.clipped != clipped || (clipped && !SDL_RectEquals(&b.clip, &clip))) {
            SDL_RenderSetClipRect(renderer_, b.clipped ? &b.clip : nullptr);
            first = false;
            clipped = b.clipped;
            clip = b.clip;
        }
        if (b.texture) {
            SDL_SetTextureBlendMode(b.texture, b.blend);
            SDL_SetTextureColorMod(b.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(b.texture, 255);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, b.blend);
        }
        SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(),
                           static_cast<int>(b.vertices.size()), b.indices.data(),
                           static_cast<int>(b.indices.size()));
        ++drawCalls_;
    }
    held_ = 0;
}

size_t SdlRenderer::prescaledCount() const {
    size_t n = 0;
    for (const Prescaled& p : prescaled_) n += p.scaled != nullptr;
    return n;
}

bool SdlRenderer::current(const Prescaled& p) {
    Texture2D* owner = p.owner.get();
    return owner && owner->getUploadSerial() == p.serial;
}

void SdlRenderer::dropStaleTargetCopies() {
    for (auto it = targetCopies_.begin(); it != targetCopies_.end();) {
        Texture2D* owner = it->owner.get();
        if (!owner || owner->getUploadSerial() != it->serial || it->lastFrame + kPrescaleKeepFrames < frame_) {
            if (it->copy && renderer_ == currentSdlRenderer()) destroyTextureLater(it->copy);
            else if (it->copy) SDL_DestroyTexture(it->copy);
            it = targetCopies_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::dropStalePrescaled() {
    for (auto it = prescaled_.begin(); it != prescaled_.end();) {
        if (!current(*it) || it->lastFrame + kPrescaleKeepFrames < frame_) {
            settle(*it, true);
            if (it->scaled) SDL_DestroyTexture(it->scaled);
            it = prescaled_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::prescaled(Texture2D* owner, const SDL_Rect& src, const SDL_Rect& at, int flip,
                                    SDL_Rect& drawAt) {
    const int w = at.w, h = at.h;
    drawAt = at;
    for (Prescaled& p : prescaled_) {
        if (p.owner.get() != owner || !current(p) || p.w != w || p.h != h || p.flip != flip ||
            !SDL_RectEquals(&p.src, &src))
            continue;
        const bool seenBefore = p.lastFrame < frame_;
        p.lastFrame = frame_;
        if (p.scaled) {
            // A copy of a part: enough while what shows of the quad stays inside it.
            const SDL_Rect target{0, 0, width_, height_};
            SDL_Rect shows{0, 0, 0, 0};
            const SDL_Rect held{at.x + p.part.x, at.y + p.part.y, p.part.w, p.part.h};
            SDL_Rect inside{0, 0, 0, 0};
            if (!SDL_IntersectRect(&at, &target, &shows) ||
                (SDL_IntersectRect(&shows, &held, &inside) && SDL_RectEquals(&inside, &shows))) {
                drawAt = held;
                return p.scaled;
            }
            // The quad has moved to show more of the picture: a whole copy is made now.
            SDL_DestroyTexture(p.scaled);
            p.scaled = nullptr;
            p.part = SDL_Rect{0, 0, w, h};
        } else if (!seenBefore) {
            return nullptr;
        }
        // Asked for in two frames: worth scaling once (a size that changes every frame, as
        // in a zoom, never gets here).
        SDL_Texture* texture = owner->getSDLTexture();
        if (!texture) return nullptr;
        Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
        SDL_Texture* scaled = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!scaled) return nullptr;
        flush();  // what is held belongs to the target in use
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, scaled) != 0) {
            SDL_DestroyTexture(scaled);
            return nullptr;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopy(renderer_, texture, &src, nullptr);
        } else {
            SDL_RenderCopyEx(renderer_, texture, &src, nullptr, 0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
        }
        SDL_SetRenderTarget(renderer_, previous);
        applyClip();
        // One copy of a picture at a time: one at a size it is no longer drawn at goes.
        for (Prescaled& other : prescaled_) {
            if (&other == &p || !other.scaled || other.owner.get() != owner ||
                other.flip != flip || !SDL_RectEquals(&other.src, &src))
                continue;
            SDL_DestroyTexture(other.scaled);
            other.scaled = nullptr;
        }
        p.scaled = scaled;
        p.part = SDL_Rect{0, 0, w, h};
        // Drawn from the copy from now on: the picture's own pixels can go.
        owner->releasePixelsForCopies();
        return scaled;
    }
    Prescaled candidate;
    candidate.owner = owner;
    candidate.serial = owner->getUploadSerial();
    candidate.src = src;
    candidate.w = w;
    candidate.h = h;
    candidate.flip = flip;
    candidate.part = SDL_Rect{0, 0, w, h};
    candidate.lastFrame = frame_;
    prescaled_.push_back(candidate);
    return nullptr;
}

void SdlRenderer::beginLookAhead() { lookingAhead_ = true; }

void SdlRenderer::endLookAhead() { lookingAhead_ = false; }

void SdlRenderer::lookAhead(Texture2D* owner, const Vertex* v) {
    // A large picture still being decoded that the coming frame copies scaled (a background):
    // its scaled copy is made by a worker straight from the decoded pixels, into a texture of
    // that size, so that the frame copies it 1:1 and the picture's own pixels never need
    // uploading. Small ones cost the frame little, and may well be turned or moved by then.
    UprightQuad quad;
    if (!owner->isDecoding() || !owner->isAntiAlias() || !upright(owner, v, quad) || quad.empty ||
        quad.flip != SDL_FLIP_NONE || quad.at.w <= 0 || quad.at.h <= 0 ||
        (quad.at.w == quad.src.w && quad.at.h == quad.src.h) ||
        long(quad.at.w) * quad.at.h < long(width_) * height_ / kLookAheadShare)
        return;
    for (const Prescaled& p : prescaled_)
        if (p.owner.get() == owner) return;
    // Where the workers scale by bands, only the part that shows is made (a background wider
    // than a tall phone shows three quarters of itself).
    SDL_Rect part{0, 0, quad.at.w, quad.at.h};
    if (PictureDecoding::shareable(quad.src, quad.at.w, quad.at.h)) {
        const SDL_Rect target{0, 0, width_, height_};
        SDL_Rect shows{0, 0, 0, 0};
        if (!SDL_IntersectRect(&quad.at, &target, &shows)) return;
        part = SDL_Rect{shows.x - quad.at.x, shows.y - quad.at.y, shows.w, shows.h};
    }
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, part.w, part.h);
    if (!scaled) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scaled, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(scaled);
        return;
    }
    auto decoding = std::static_pointer_cast<PictureDecoding::Job>(owner->handDecodingToCopy());
    if (!decoding) {
        SDL_UnlockTexture(scaled);
        SDL_DestroyTexture(scaled);
        return;
    }
    Prescaled p;
    p.owner = owner;
    p.serial = owner->getUploadSerial();
    p.src = quad.src;
    p.w = quad.at.w;
    p.h = quad.at.h;
    p.scaled = scaled;
    p.part = part;
    p.lastFrame = frame_ + 1;
    p.coming = PictureDecoding::scale(std::move(decoding), quad.src, pixels, pitch, quad.at.w, quad.at.h, part);
    prescaled_.push_back(std::move(p));
    ++coming_;
}

void SdlRenderer::settle(Prescaled& p, bool sdlAlive) {
    if (!p.coming) return;
    std::shared_ptr<PictureDecoding::ScaledCopy> copy = std::move(p.coming);
    p.coming.reset();
    --coming_;
    {
        const auto start = std::chrono::steady_clock::now();
        copy->helpWhileWaiting();
        const auto how = WorkerPool::finish(copy);
        FrameTimers::add(how == WorkerPool::Finished::AlreadyDone ? "scaled copy ready" : "scaled copy waited for",
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!sdlAlive) {
        p.scaled = nullptr;  // went with the SDL renderer
        return;
    }
    SDL_UnlockTexture(p.scaled);
    // A picture loaded again meanwhile (its context came back) has pixels of its own now.
    Texture2D* owner = current(p) ? p.owner.get() : nullptr;
    if (!copy->made) {
        SDL_DestroyTexture(p.scaled);
        p.scaled = nullptr;
        if (owner) owner->copyFailed(copy->why);
        return;
    }
    if (owner) owner->copyMade(copy->opaque);
}

void SdlRenderer::settleComing(Texture2D* owner) {
    for (Prescaled& p : prescaled_)
        if (p.coming && (!owner || p.owner.get() == owner)) settle(p, true);
}

void SdlRenderer::discardHeld() {
    held_ = 0;
    targetCopies_.clear();  // their textures go with the SDL renderer
    // Copies still being made go into textures that go with the renderer.
    for (Prescaled& p : prescaled_) settle(p, true);
}

void SdlRenderer::beginFrame(const Color4B& clear) {
    flush();
    ++frame_;
    drawCalls_ = 0;
    shown_ = false;
    if (!prescaled_.empty()) dropStalePrescaled();
    if (!targetCopies_.empty()) dropStaleTargetCopies();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The clear waits for the first drawing: a picture that covers the whole target opaquely
    // makes it needless.
    clear_ = clear;
    clearPending_ = true;
}

void SdlRenderer::clearNow() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);  // the whole target, whatever the clip
}

void SdlRenderer::coverOrClear(const SDL_Rect& covered, SDL_BlendMode blend) {
    if (!clearPending_) return;
    if (blend == SDL_BLENDMODE_NONE && clips_.empty() && covered.x <= 0 && covered.y <= 0 &&
        covered.x + covered.w >= width_ && covered.y + covered.h >= height_) {
        clearPending_ = false;
        return;
    }
    clearNow();
}

void SdlRenderer::endFrame() {
    // Presenting is the display's business (a frame can still be read back until then).
    clearNow();
    flush();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Recognises the two triangles (bl, br, tr) (bl, tr, tl) of a rectangle that is not rotated,
// in one colour, with texture coordinates (when textured) on whole texels: where the software
// renderer puts it, and which texels it copies.
bool SdlRenderer::upright(Texture2D* owner, const Vertex* v, UprightQuad& quad) const {
    const bool textured = owner != nullptr;
    const Vertex& bl = v[0];
    const Vertex& br = v[1];
    const Vertex& tr = v[2];
    const Vertex& tl = v[5];
    auto same = [](const Vertex& a, const Vertex& b) {
        return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && sameColor(a.color, b.color);
    };
    if (!same(v[3], bl) || !same(v[4], tr)) return false;
    if (!sameColor(bl.color, br.color) || !sameColor(bl.color, tr.color) ||
        !sameColor(bl.color, tl.color))
        return false;
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x) return false;
    if (textured && (bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v)) return false;

    const float left = std::min(bl.x, br.x), right = std::max(bl.x, br.x);
    const float bottom = std::min(bl.y, tl.y), top = std::max(bl.y, tl.y);
    quad.dst = SDL_FRect{left, height_ - top, right - left, top - bottom};
    quad.color = bl.color;
    quad.empty = quad.dst.w <= 0 || quad.dst.h <= 0;
    if (quad.empty) return true;
    // What the software renderer covers for it.
    const SDL_FRect& dst = quad.dst;
    quad.at = SDL_Rect{wholePixels(dst.x), wholePixels(dst.y), wholePixels(dst.w), wholePixels(dst.h)};
    if (!textured) return true;

    const int tw = owner->getPixelsWide(), th = owner->getPixelsHigh();
    // Texture corners as seen on screen: left/right and top/bottom.
    const bool xMirror = bl.x > br.x;
    const bool yMirror = bl.y > tl.y;
    float uLeft = xMirror ? br.u : bl.u, uRight = xMirror ? bl.u : br.u;
    float vTop = yMirror ? bl.v : tl.v, vBottom = yMirror ? tl.v : bl.v;
    quad.flip = SDL_FLIP_NONE;
    if (uLeft > uRight) {
        std::swap(uLeft, uRight);
        quad.flip |= SDL_FLIP_HORIZONTAL;
    }
    if (vTop > vBottom) {
        std::swap(vTop, vBottom);
        quad.flip |= SDL_FLIP_VERTICAL;
    }
    int x0, x1, y0, y1;
    if (!nearInt(uLeft * tw, x0) || !nearInt(uRight * tw, x1) || !nearInt(vTop * th, y0) ||
        !nearInt(vBottom * th, y1))
        return false;
    if (x0 < 0 || y0 < 0 || x1 > tw || y1 > th || x1 <= x0 || y1 <= y0) return false;
    quad.src = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Draws an upright quad (see upright()) with a copy or a fill.
bool SdlRenderer::drawAxisAlignedQuad(Texture2D* owner, const Vertex* v, BlendMode blend) {
    UprightQuad quad;
    if (!upright(owner, v, quad)) return false;
    if (quad.empty) return true;  // nothing covered
    const SDL_FRect& dst = quad.dst;
    const SDL_Rect& at = quad.at;
    const Color4B& c = quad.color;

    if (!owner) {
        const SDL_BlendMode mode = blend == BlendMode::Alpha && c.a == 255 ? SDL_BLENDMODE_NONE
                                                                            : toSdlBlend(blend);
        coverOrClear(at, mode);
        if (batching_) {
            holdRect(nullptr, mode, dst, c, 0, 0, 0, 0);
            return true;
        }
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ++drawCalls_;
        return true;
    }

    const int tw = owner->getPixelsWide(), th = owner->getPixelsHigh();
    const SDL_Rect& src = quad.src;
    const int flip = quad.flip;
    // Whether the picture is opaque is known once its pixels are: a copy being made from them
    // is waited for, a decoding finished.
    if (coming_ > 0) settleComing(owner);
    if (owner->isDecoding()) owner->getSDLTexture();
    const SDL_BlendMode mode = opaque(owner, blend, c.a) ? SDL_BLENDMODE_NONE : toSdlBlend(blend);
    if (software_ && at.w > 0 && at.h > 0 && (at.w != src.w || at.h != src.h || flip != SDL_FLIP_NONE)) {
        // Scaled (or mirrored) the same way frame after frame: copied 1:1 from a copy made once.
        SDL_Rect drawAt{0, 0, 0, 0};
        if (SDL_Texture* scaled = prescaled(owner, src, at, flip, drawAt)) {
            coverOrClear(at, mode);
            if (batching_) {
                const SDL_FRect to{static_cast<float>(drawAt.x), static_cast<float>(drawAt.y),
                                   static_cast<float>(drawAt.w), static_cast<float>(drawAt.h)};
                holdRect(scaled, mode, to, c, 0, 0, 1, 1);
                return true;
            }
            SDL_SetTextureBlendMode(scaled, mode);
            SDL_SetTextureColorMod(scaled, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(scaled, c.a);
            SDL_RenderCopy(renderer_, scaled, nullptr, &drawAt);
            ++drawCalls_;
            return true;
        }
    }
    SDL_Texture* texture = owner->getSDLTexture();
    if (!texture) return true;  // its pixels are gone: draw nothing rather than a blank quad
    if (targetCopiesOn_ && batching_ && mode == SDL_BLENDMODE_NONE && flip == SDL_FLIP_NONE &&
        clips_.empty() && c.r == 255 && c.g == 255 && c.b == 255 && dst.x <= 0 && dst.y <= 0 &&
        dst.x + dst.w >= static_cast<float>(width_) && dst.y + dst.h >= static_cast<float>(height_) &&
        !(dst.x == 0 && dst.y == 0 && src.w == width_ && src.h == height_)) {
        if (SDL_Texture* copy = targetCopy(owner, texture, src, dst)) {
            coverOrClear(at, mode);
            const SDL_FRect all{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
            holdRect(copy, SDL_BLENDMODE_NONE, all, c, 0, 0, 1, 1);
            return true;
        }
    }
    coverOrClear(at, mode);
    if (batching_ && flip == SDL_FLIP_NONE) {
        const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
        holdRect(texture, mode, dst, c, static_cast<float>(src.x) / fw,
                 static_cast<float>(src.y) / fh, static_cast<float>(src.x + src.w) / fw,
                 static_cast<float>(src.y + src.h) / fh);
        return true;
    }
    flush();  // a mirrored copy goes straight to SDL, after what was held
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
    ++drawCalls_;
    return true;
}

bool SdlRenderer::opaque(Texture2D* owner, BlendMode blend, uint8_t alpha) {
    return blend == BlendMode::Alpha && alpha == 255 && owner && owner->isOpaque();
}

namespace {

bool anyVisible(const Vertex* v, int n, BlendMode blend) {
    if (blend == BlendMode::None) return true;
    for (int i = 0; i < n; ++i)
        if (v[i].color.a > 0) return true;
    return false;
}
}  // namespace

SDL_Rect SdlRenderer::view() const {
    if (!clips_.empty()) return clips_.back();
    return SDL_Rect{0, 0, width_, height_};
}

// Whether a triangle or quad can change a pixel: not transparent, of some size, not outside
// the clip.
bool SdlRenderer::shows(const Vertex* v, int n, BlendMode blend, const SDL_Rect& in) const {
    if (!anyVisible(v, n, blend)) return false;
    float x0 = v[0].x, x1 = x0, y0 = v[0].y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    const float top = height_ - y1, bottom = height_ - y0;  // SDL's y runs down
    return x1 > in.x && x0 < in.x + in.w && bottom > in.y && top < in.y + in.h;
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                                BlendMode blend) {
    if (count < 3 || !vertices) return;
    if (lookingAhead_) {
        if (texture && count == 6 && software_ && fastPaths_) lookAhead(texture, vertices);
        return;
    }
    const SDL_Rect in = view();
    if (in.w <= 0 || in.h <= 0) return;  // an empty clip: nothing at all
    count -= count % 3;
    // Quads (or triangles) that cannot change a pixel never reach SDL.
    const int group = count % 6 == 0 ? 6 : 3;
    if (count == group) {
        if (!shows(vertices, count, blend, in)) return;
    } else {
        kept_.clear();
        for (int i = 0; i + group <= count; i += group)
            if (shows(vertices + i, group, blend, in))
                kept_.insert(kept_.end(), vertices + i, vertices + i + group);
        if (kept_.empty()) return;
        vertices = kept_.data();
        count = static_cast<int>(kept_.size());
    }
    if (fastPaths_ && count == 6 && drawAxisAlignedQuad(texture, vertices, blend)) return;
    SDL_Texture* tex = nullptr;
    if (texture) {
        tex = texture->getSDLTexture();
        if (!tex) return;  // its pixels are gone: draw nothing rather than a blank quad
    }

    clearNow();
    scratch_.resize(static_cast<size_t>(count));
    bool solid = tex && blend == BlendMode::Alpha && texture->isOpaque();
    for (int i = 0; i < count; ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& out = scratch_[static_cast<size_t>(i)];
        out.position.x = in.x;
        out.position.y = static_cast<float>(height_) - in.y;
        out.color = SDL_Color{in.color.r, in.color.g, in.color.b, in.color.a};
        solid &= in.color.a == 255;
        // SDL refuses a whole draw whose texture coordinates leave 0..1, and sizes in points
        // times the content scale can land a hair past 1: keep them inside.
        out.tex_coord.x = std::min(1.0f, std::max(0.0f, in.u));
        out.tex_coord.y = std::min(1.0f, std::max(0.0f, in.v));
    }
    const SDL_BlendMode mode = solid ? SDL_BLENDMODE_NONE : toSdlBlend(blend);
    // Held on GL only: SDL's software renderer has triangles it draws wrongly unless they are
    // handed to it one by one or reshaped (below).
    if (batching_ && !software_) {
        hold(tex, mode, scratch_.data(), count, nullptr, 0);
        return;
    }
    flush();
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    // A large triangle far into its picture would have SDL's software renderer read texels
    // from outside it.
    if (software_ && drawAroundTexelOverflow(renderer_, tex, scratch_.data(), count, texelSafe_)) {
        drawCalls_ += texelSafe_.size() / 3;  // a triangle a call
        return;
    }
    if (software_ && tex && count == 6 && isQuarterTurned(scratch_.data())) {
        // SDL's software renderer copies two triangles that form an upright rectangle as a
        // plain rectangle and so loses a quarter turn of the texture: draw them one by one.
        SDL_RenderGeometry(renderer_, tex, scratch_.data(), 3, nullptr, 0);
        SDL_RenderGeometry(renderer_, tex, scratch_.data() + 3, 3, nullptr, 0);
        drawCalls_ += 2;
        return;
    }
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), count, nullptr, 0);
    ++drawCalls_;
}

void SdlRenderer::pushClip(const Rect& r) {
    // Window points (y up) to whole pixels (y down); a pixel is inside when its centre is.
    const int left = static_cast<int>(std::lround(r.minX()));
    const int right = static_cast<int>(std::lround(r.maxX()));
    const int top = static_cast<int>(std::lround(height_ - r.maxY()));
    const int bottom = static_cast<int>(std::lround(height_ - r.minY()));
    SDL_Rect clip{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    if (!clips_.empty()) {
        SDL_Rect both;
        if (SDL_IntersectRect(&clips_.back(), &clip, &both)) {
            clip = both;
        } else {
            clip = SDL_Rect{0, 0, 0, 0};
        }
    }
    clips_.push_back(clip);
    if (!batching_) applyClip();  // held draws take their clip with them
}

void SdlRenderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    if (!batching_) applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) {
        // An empty clip is handled by drawing nothing at all.
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
}

bool SdlRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (shown_) {
        SDL_SetError("the frame was shown already");
        return false;
    }
    clearNow();
    flush();
    width = width_;
    height = height_;
    rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    const SDL_Rect all{0, 0, width_, height_};
    SDL_Rect* saved = nullptr;
    SDL_Rect clip;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_RenderGetClipRect(renderer_, &clip);
        saved = &clip;
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    const int rc = SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                        width_ * 4);
    if (saved) SDL_RenderSetClipRect(renderer_, saved);
    return rc == 0;
}

}  // namespace lb::detail
