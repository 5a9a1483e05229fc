#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "engine/Image.h"

namespace lb::detail {

// The pixel format of drawing targets and of the software renderer's textures: SDL's software
// renderer has its fast blitters for faded, tinted and additive copies in it. On a GPU, decoded
// RGBA pictures keep their own format (Texture2D::uploadPixels).
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Decodes a PNG, JPEG or TIFF (recognised from the data, its size checked before decoding as
// lb::Image does) into a surface of plain 24- or 32-bit pixels; null when refused or damaged
// (logged). The caller frees it.
SDL_Surface* decodePicture(const uint8_t* data, size_t length, Image::Format& format);

// The SDL rendering context textures are made in. A new context (the host re-created its
// surface) gets a new generation number, so textures know theirs is gone.
SDL_Renderer* currentSdlRenderer();
unsigned currentSdlGeneration();
void setCurrentSdlRenderer(SDL_Renderer* renderer);

// Sends the draws every renderer on the current context holds to SDL: called before a texture
// they may use is changed or destroyed.
void flushHeldDrawing();

// Initialises the SDL_image decoders once (PNG, JPEG, TIFF).
bool initImageDecoders();
// Initialises SDL_ttf once.
bool initTrueType();

}  // namespace lb::detail
