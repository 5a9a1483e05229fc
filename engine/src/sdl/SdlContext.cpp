#include "sdl/SdlContext.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/Log.h"
#include "media/LinearStretch.h"
#include "work/LargeFrees.h"
#include "work/WorkerPool.h"

namespace lb::detail {

namespace {
// A texture of gRenderer put aside, and what it is (for a picture that could take it over).
struct Retired {
    SDL_Texture* texture = nullptr;
    Uint32 format = 0;
    int access = 0, width = 0, height = 0;
    unsigned shown = 0;  // frames shown since
};

SDL_Renderer* gRenderer = nullptr;
unsigned gGeneration = 0;
std::vector<Retired> gRetired;  // oldest first
bool gRetireSlowly = false;     // gRenderer draws on a GPU
bool gSoftware = false;         // gRenderer is SDL's software renderer
}  // namespace

SDL_Renderer* currentSdlRenderer() { return gRenderer; }
unsigned currentSdlGeneration() { return gGeneration; }

void setCurrentSdlRenderer(SDL_Renderer* renderer) {
    if (renderer) freeLargeSdlBlocksOnWorkers();
    // Textures still put aside belong to the renderer that was current: its owner destroys them
    // before it goes (destroyAllRetiredTextures), or SDL does with it.
    gRetired.clear();
    SDL_RendererInfo info;
    const bool known = renderer && SDL_GetRendererInfo(renderer, &info) == 0;
    gSoftware = known && info.name && std::strcmp(info.name, "software") == 0;
    gRetireSlowly = known && !gSoftware;
    gRenderer = renderer;
    ++gGeneration;
    // The software renderer's first frame may want a picture scaled by bands, which asks once
    // whether this SDL scales as the engine does (a fifth of a millisecond): asked here, on a
    // worker, while the launch goes on.
    static bool asked = false;
    if (gSoftware && !asked && WorkerPool::hasThreads()) {
        asked = true;
        WorkerPool::submit([] { LinearStretch::matchesSdl(); }, WorkerPool::Lane::Ahead);
    }
}

uint32_t decodedPictureFormat() { return gSoftware ? kTextureFormat : uint32_t(SDL_PIXELFORMAT_RGBA32); }

void destroyTextureLater(SDL_Texture* texture) {
    if (!texture) return;
    if (gRetireSlowly) {
        Retired r;
        r.texture = texture;
        SDL_QueryTexture(texture, &r.format, &r.access, &r.width, &r.height);
        gRetired.push_back(r);
        return;
    }
    // The software renderer's textures are only memory (its large blocks are let go of on a
    // worker), and some hosts never present it: gone at once.
    flushHeldDrawing();
    SDL_DestroyTexture(texture);
}

SDL_Texture* takeRetiredTexture(SDL_Renderer* renderer, uint32_t format, int access, int width, int height) {
    if (renderer != gRenderer) return nullptr;
    // Put aside in the frame being drawn, it may still be drawn in it.
    auto it = std::find_if(gRetired.begin(), gRetired.end(), [&](const Retired& r) {
        return r.shown > 0 && r.format == format && r.access == access && r.width == width && r.height == height;
    });
    if (it == gRetired.end()) return nullptr;
    SDL_Texture* texture = it->texture;
    gRetired.erase(it);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void destroyRetiredTextures(double budgetMs) {
    for (Retired& r : gRetired) ++r.shown;
    if (gRetired.empty() || gRetired.front().shown <= kRetiredKeptFrames) return;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double, std::milli>(budgetMs));
    size_t done = 0;
    do {
        SDL_DestroyTexture(gRetired[done++].texture);
    } while (done < gRetired.size() && gRetired[done].shown > kRetiredKeptFrames && Clock::now() < until);
    gRetired.erase(gRetired.begin(), gRetired.begin() + static_cast<std::ptrdiff_t>(done));
}

void destroyAllRetiredTextures() {
    for (Retired& r : gRetired) SDL_DestroyTexture(r.texture);
    gRetired.clear();
}

size_t retiredTextureCount() { return gRetired.size(); }

bool initImageDecoders() {
    static const bool ok = [] {
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_TIF;
        const int got = IMG_Init(wanted);
        if ((got & wanted) != wanted) {
            log("Image: some decoders are missing (%s)", IMG_GetError());
        }
        return (got & IMG_INIT_PNG) != 0;
    }();
    return ok;
}

bool initTrueType() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        log("Label: SDL_ttf failed to start: %s", TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace lb::detail
