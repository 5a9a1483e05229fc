#include "sdl/SdlContext.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Log.h"
#include "work/LargeFrees.h"

namespace lb::detail {

namespace {
SDL_Renderer* gRenderer = nullptr;
unsigned gGeneration = 0;
}  // namespace

SDL_Renderer* currentSdlRenderer() { return gRenderer; }
unsigned currentSdlGeneration() { return gGeneration; }

void setCurrentSdlRenderer(SDL_Renderer* renderer) {
    if (renderer) freeLargeSdlBlocksOnWorkers();
    gRenderer = renderer;
    ++gGeneration;
}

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
