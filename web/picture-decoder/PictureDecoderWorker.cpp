// The browser's picture worker, a program of its own run as a Web Worker beside the page
// (engine/src/work/inline/PictureWorker.cpp hands it pictures): it decodes PNG and JPEG bytes
// with the engine's own decoding (media/PictureDecode.cpp, the same SDL_image and SDL), so its
// pixels are the very ones the page's decoder gives. worker.js moves the bytes in and out.
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "media/PictureDecode.h"

namespace {

SDL_Surface* gDecoded = nullptr;
std::string gWhy;
// Width, height, pitch, SDL pixel format, address of the pixels, SDL blend mode.
int32_t gAnswer[6] = {0, 0, 0, 0, 0, 0};

}  // namespace

extern "C" {

// Decodes `length` bytes: the answer's six numbers (all zero when it failed, with the reason in
// lacebloom_decoder_why()). The pixels stay until lacebloom_decoder_release().
EMSCRIPTEN_KEEPALIVE const int32_t* lacebloom_decoder_decode(const uint8_t* bytes, int length) {
    static const bool started = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_TIF) != 0;
    (void)started;
    if (gDecoded) SDL_FreeSurface(gDecoded);
    gDecoded = nullptr;
    gWhy.clear();
    for (int32_t& n : gAnswer) n = 0;
    if (!bytes || length <= 0) {
        gWhy = "no bytes";
        return gAnswer;
    }
    gDecoded = lb::detail::decodePictureQuietly(bytes, static_cast<size_t>(length), gWhy);
    if (!gDecoded) return gAnswer;
    if (SDL_MUSTLOCK(gDecoded)) SDL_LockSurface(gDecoded);
    gAnswer[0] = gDecoded->w;
    gAnswer[1] = gDecoded->h;
    gAnswer[2] = gDecoded->pitch;
    gAnswer[3] = static_cast<int32_t>(gDecoded->format->format);
    gAnswer[4] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(gDecoded->pixels));
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(gDecoded, &blend);
    gAnswer[5] = static_cast<int32_t>(blend);
    return gAnswer;
}

EMSCRIPTEN_KEEPALIVE const char* lacebloom_decoder_why() { return gWhy.c_str(); }

EMSCRIPTEN_KEEPALIVE void lacebloom_decoder_release() {
    if (gDecoded) {
        if (SDL_MUSTLOCK(gDecoded)) SDL_UnlockSurface(gDecoded);
        SDL_FreeSurface(gDecoded);
    }
    gDecoded = nullptr;
}

}  // extern "C"
