#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Image.h"

namespace lb::detail {

// Decodes a picture of at most maxSide pixels a side (format from the data, size checked before
// decoding) into a surface of 24- or 32-bit pixels: palettes and colour keys become `plainFormat`
// (a 32-bit format with alpha: RGBA32, or the texture format of the renderer they are for), the
// rest stays as decoded. Touches no engine object and does not log (it may run on a worker
// thread); null with the reason of a failure in why.
SDL_Surface* decodePlainPicture(const uint8_t* data, size_t length, int maxSide, Image::Format& format,
                                std::string& why, uint32_t plainFormat = SDL_PIXELFORMAT_RGBA32);

// Decodes as lb::Image does (decodePlainPicture at its largest size), for a worker: safe on a
// worker thread once the decoders are started. Null with the reason in why.
SDL_Surface* decodePictureQuietly(const uint8_t* data, size_t length, std::string& why,
                                  uint32_t plainFormat = SDL_PIXELFORMAT_RGBA32);

}  // namespace lb::detail
