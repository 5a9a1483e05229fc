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
// lb::Image does) into a surface of plain 24- or 32-bit pixels (pictures with a palette or a
// colour key into `plainFormat`); null when refused or damaged (logged). The caller frees it.
SDL_Surface* decodePicture(const uint8_t* data, size_t length, Image::Format& format,
                           uint32_t plainFormat = SDL_PIXELFORMAT_RGBA32);

// The SDL rendering context textures are made in. A new context (the host re-created its
// surface) gets a new generation number, so textures know theirs is gone.
SDL_Renderer* currentSdlRenderer();
unsigned currentSdlGeneration();
void setCurrentSdlRenderer(SDL_Renderer* renderer);
// The format pictures with a palette or a colour key (all of the game's) are best decoded into
// for the current context, so that nothing converts them again: the software renderer's texture
// format, which its uploads then copy as they are and its scaled copies scale straight from;
// RGBA32 on a GPU, which takes those bytes unconverted (Texture2D::uploadPixels).
uint32_t decodedPictureFormat();

// Sends the draws every renderer on the current context holds to SDL: called before a texture
// they may use is changed or destroyed.
void flushHeldDrawing();

// Destroys a texture of the current context. On a GPU, once the frame it may still be drawn in
// has been shown and sixty frames (a second) more, a few each frame, rather than at once: each
// texture goes back through the driver (about 30 us on llvmpipe, up to a millisecond for a large
// one, whose memory goes back to the system), and a screen that lets go of dozens of pictures
// would otherwise spend a whole frame on it. Until then a new picture of its size may take it
// over (takeRetiredTexture): the next screen often has pictures of the same sizes (a background,
// buttons), which then neither wait for fresh memory nor cost a destruction. The software
// renderer's goes at once.
void destroyTextureLater(SDL_Texture* texture);
constexpr unsigned kRetiredKeptFrames = 60;
// A texture of `renderer` (the current context's) of the format, access and size, put aside
// before the last frame was shown (no draw holds it any more), handed back for new pixels, with
// no colour or alpha modulation and blending on; null if there is none.
SDL_Texture* takeRetiredTexture(SDL_Renderer* renderer, uint32_t format, int access, int width, int height);
// Main thread, after a frame has been presented: destroys the textures put aside sixty frames ago
// or more, for at most `budgetMs` (at least one a frame).
void destroyRetiredTextures(double budgetMs);
// Destroys every texture put aside at once: before their SDL renderer goes.
void destroyAllRetiredTextures();
// Textures put aside and not yet destroyed.
size_t retiredTextureCount();

// Initialises the SDL_image decoders once (PNG, JPEG, TIFF).
bool initImageDecoders();
// Initialises SDL_ttf once.
bool initTrueType();

}  // namespace lb::detail
